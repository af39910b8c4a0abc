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
    // Two on one touch screen: each half of it holds one player's stick or pad and fire button.
    // Online each game has one player at its screen, who gets the whole of it.
    const bool halves = Battle().numberOfPlayers == 2 && !Run().online;
    const std::string& chosen = halves ? (type == 1   ? twoJoysticks1
                                          : type == 3 ? twoJoysticks3
                                                      : twoJoysticks2)
                                       : (type == 1   ? joystick1
                                          : type == 3 ? joystick3
                                                      : joystick2);
    if (chosen.empty()) return;
    GameObject* joystick = engine().Instantiate(chosen, Vec3{0, -13, 0});
    if (!joystick) return;
    if (halves) {
        const std::vector<Joystick*> both = joystick->GetComponentsInChildren<Joystick>();
        if (!both.empty()) scriptJoystick = both[0];
        if (both.size() > 1) scriptJoystick2 = both[1];
    } else {
        scriptJoystick = joystick->GetComponent<Joystick>();
    }
    if (ClassicGame* game = ClassicGame::Of(engine()))
        if (auto* menu = game->GetComponent<ClassicMenuInGame>()) menu->activeJoystick = joystick;
}

InputManager::Keys InputManager::Held(int player) const {
    if (player == 2) return player2;
    return {upKey, downKey, leftKey, rightKey, fireKey};
}

void InputManager::Update() {
    const Input input(engine().input());
    // Online the on-screen controls would move a tank in this game alone: they reach the battle
    // as this side's buttons, which the frame's keys then carry into both games.
    const Joystick* stick = Run().online ? nullptr : scriptJoystick.Get();
    if (Battle().numberOfPlayers == 2) {
        // Two on one keyboard: player 1 WASD and Space, player 2 the arrows and Enter; the first
        // pad to connect is player 1's, the second player 2's; on a touch screen each player's
        // joystick is over their half.
        const InputState& in = engine().input();
        const Input::PadAxes pad1 = input.Pad(0), pad2 = input.Pad(1);
        upKey = in.Held(Key::W) || pad1.up || (stick && stick->statusUp);
        downKey = in.Held(Key::S) || pad1.down || (stick && stick->statusDown);
        leftKey = in.Held(Key::A) || pad1.left || (stick && stick->statusLeft);
        rightKey = in.Held(Key::D) || pad1.right || (stick && stick->statusRight);
        fireKey = in.Held(Key::Space) || pad1.fire || (stick && stick->statusFire);
        const Joystick* stick2 = Run().online ? nullptr : scriptJoystick2.Get();
        player2.up = in.Held(Key::Up) || pad2.up || (stick2 && stick2->statusUp);
        player2.down = in.Held(Key::Down) || pad2.down || (stick2 && stick2->statusDown);
        player2.left = in.Held(Key::Left) || pad2.left || (stick2 && stick2->statusLeft);
        player2.right = in.Held(Key::Right) || pad2.right || (stick2 && stick2->statusRight);
        player2.fire = in.Held(Key::Enter) || pad2.fire || (stick2 && stick2->statusFire);
        return;
    }
    const float vertical = input.GetAxis("Vertical"), horizontal = input.GetAxis("Horizontal");
    upKey = vertical > 0 || (stick && stick->statusUp);
    downKey = vertical < 0 || (stick && stick->statusDown);
    leftKey = horizontal < 0 || (stick && stick->statusLeft);
    rightKey = horizontal > 0 || (stick && stick->statusRight);
    fireKey = input.GetButton("Jump") || (stick && stick->statusFire);
}

}  // namespace iv
