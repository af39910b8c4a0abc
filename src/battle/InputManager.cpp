#include "battle/InputManager.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/Joystick.h"
#include "game/UserProfileModule.h"
#include "platform/input/Input.h"

namespace iv {

namespace {
struct BattleInput : EngineSystem {
    ComponentRef<InputManager> manager;
};
BattleInput& InputSlot(Engine& engine) {
    if (auto* slot = engine.GetSystem<BattleInput>()) return *slot;
    return engine.AddSystem(std::make_unique<BattleInput>());
}
}  // namespace

InputManager* InputManager::Of(Engine& engine) { return InputSlot(engine).manager.Get(); }

void InputManager::Awake() {
    IronvaleOnline::Awake();
    InputSlot(engine()).manager = this;
}

void InputManager::Start() { InstantiateJoystick(); }

void InputManager::InstantiateJoystick() {
    const int type = sUserProfile ? sUserProfile->settingJoystickType : Joystick::kDefaultType;
    const std::string& chosen = type == 1 ? joystick1 : type == 3 ? joystick3 : joystick2;
    if (chosen.empty()) return;
    GameObject* joystick = engine().Instantiate(chosen, Vec3{0, -13, 0});
    if (!joystick) return;
    scriptJoystick = joystick->GetComponent<Joystick>();
    if (ClassicGame* game = ClassicGame::Of(engine()))
        if (auto* menu = game->GetComponent<ClassicMenuInGame>()) menu->activeJoystick = joystick;
}

void InputManager::Update() {
    const Input input(engine().input());
    const Joystick* stick = scriptJoystick.Get();
    const float vertical = input.GetAxis("Vertical"), horizontal = input.GetAxis("Horizontal");
    upKey = vertical > 0 || (stick && stick->statusUp);
    downKey = vertical < 0 || (stick && stick->statusDown);
    leftKey = horizontal < 0 || (stick && stick->statusLeft);
    rightKey = horizontal > 0 || (stick && stick->statusRight);
    fireKey = input.GetButton("Jump") || (stick && stick->statusFire);
}

}  // namespace iv
