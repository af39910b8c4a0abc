/*
 * Keeps one window per opener and learns of its end by polling. OpenWindow stores a reference and
 * sets open; LateUpdate runs the closing steps once that reference is empty, whether CloseWindow
 * or the window itself ended it.
 */
#include "shell/WindowOpener.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UISelectable.h"

namespace iv {

void WindowOpener::Awake() {
    Bind("OpenWindow", [this] { OpenWindow(); });
    Bind("CloseWindow", [this] { CloseWindow(); });
}

void WindowOpener::CloseWindow() {
    if (GameObject* w = window.Get()) engine().Destroy(*w);
}

void WindowOpener::OpenWindow() {
    if (window) return;
    window = engine().Instantiate(windowTemplate);
    if (!window) return;
    open = true;
    if (hideWhileOpen) hideWhileOpen->SetActive(false);
    if (onOpen) onOpen(*window);
    if (EventSystem* events = EventSystem::Of(engine()))
        if (UISelectable* first = window->GetComponentInChildren<UISelectable>()) {
            events->SetSelectedGameObject(&first->gameObject());
        }
}

void WindowOpener::LateUpdate() {
    // Still open with an empty reference means the window has just gone; clearing the flag first
    // makes the steps below run once per window.
    if (!open || window) return;
    open = false;
    if (hideWhileOpen) hideWhileOpen->SetActive(true);
    if (onClose) onClose();
    if (EventSystem* events = EventSystem::Of(engine()); events && returnSelection)
        events->SetSelectedGameObject(returnSelection.Get());
}

}  // namespace iv
