#include "shell/EscapeButton.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"

namespace iv {

namespace {
// The engine's count of back buttons switched on: the newest answers.
struct EscapeButtonsEnabled : EngineSystem {
    uint64_t count = 0;
};
}  // namespace

void EscapeButton::OnEnable() {
    auto* enabled = engine().GetSystem<EscapeButtonsEnabled>();
    if (!enabled) enabled = &engine().AddSystem(std::make_unique<EscapeButtonsEnabled>());
    order = ++enabled->count;
    enabledFrame = engine().FrameCount();
}

bool EscapeButton::Ready() const { return IsActiveAndEnabled() && enabledFrame < engine().FrameCount(); }

void EscapeButton::Update() {
    if (!Input(engine().input()).GetKeyDown(Key::Escape) || !Ready()) return;
    // Under a full-screen ad the key is the ad's: it closes the ad, not the screen under it.
    if (const EventSystem* cover = EventSystem::Of(engine()); cover && cover->inputCaptured) return;
    // Buttons that are not ready are passed over, so a window opened in this frame does not yet
    // silence the one below it.
    for (const EscapeButton* other : engine().FindObjectsOfType<EscapeButton>())
        if (other != this && other->Ready() && other->order > order) return;
    EventSystem* events = EventSystem::Of(engine());
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (selected)
        if (auto* field = selected->GetComponent<UIInputField>(); field && field->IsFocused()) {
            field->OnSubmit();  // ends the edit
            return;
        }
    auto* button = GetComponent<UIButton>();
    if (!button) return;
    // If the button is already selected, by an earlier Escape or otherwise, this step is skipped
    // and the press follows at once.
    if (selectFirst && events && selected != &gameObject()) {
        events->SetSelectedGameObject(&gameObject());
        return;
    }
    button->Press();
}

}  // namespace iv
