/*
 * Binds the window's two operations by name, hands its canvas the main camera on the first enable,
 * and destroys its object on BackButton.
 */
#include "shell/RatingTable.h"

#include "platform/ui/Canvas.h"

namespace iv {

void RatingTable::Awake() {
    IronvaleOnline::Awake();
    Bind("BackButton", [this] { BackButton(); });
    Bind("UpdateValues", [this] { UpdateValues(); });
}

void RatingTable::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    if (Canvas* canvas = comCanvas.Get()) canvas->worldCamera = comMainCamera;
}

void RatingTable::BackButton() { engine().Destroy(gameObject()); }

}  // namespace iv
