// CameraControl: keeps its camera over the players' tanks: one player's, or, for a battle of two,
// the point between both tanks on the field (the one left when the other has none).
#pragma once

#include <optional>

#include "platform/core/Engine.h"

namespace iv {

class CameraControl : public Component {
public:
    // Whose tank the camera follows: 1 or 2, or 0 for every player's.
    int player = 0;

    void Update() override;

    // Where the camera looks now: the followed tanks' centre, or nullopt while none is on the field.
    std::optional<Vec2> Target() const;
};

}  // namespace iv
