// RatingTable: the rating window, on the root of its own canvas. It shows itself with the scene's
// main camera and removes itself from its close button; no service fills it with ratings.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class RatingTable : public IronvaleOnline {
public:
    void Awake() override;
    void OnEnable() override;
    void BackButton();
    void UpdateValues() {}

private:
    bool enabledOnce = false;
};

}  // namespace iv
