// WindowOpener: opens a window made from a template (bound to a button by "OpenWindow"), hides
// what the window stands in for while it is open, and once the window has removed itself shows
// that again and gives the selection back.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace iv {

class WindowOpener : public Component {
public:
    std::string windowTemplate;
    ObjectRef hideWhileOpen;                  // must not hold this opener, which has to see the window go
    std::function<void(GameObject&)> onOpen;  // what the window does once it is made; empty for nothing
    std::function<void()> onClose;            // what comes back once the window has gone; empty for nothing
    ObjectRef returnSelection;

    void Awake() override;
    void LateUpdate() override;
    void OpenWindow();
    // Bound to the window's way back ("CloseWindow"); a window may also remove itself.
    void CloseWindow();
    GameObject* Window() const { return window.Get(); }

private:
    ObjectRef window;
    bool open = false;
};

}  // namespace iv
