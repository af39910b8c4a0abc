// FieldBounds: no tank ever stands outside the 26 x 26 field. The physics resolves a tank caught
// inside walls (a wall rebuilt over it, a map that covers a spawn spot) by pushing it out, and
// that push may carry it through the border; the bounds put it back on the field's edge.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace iv {

class FieldBounds : public Component {
public:
    // Where a tank's centre may be: whole-unit points of the field with room for its 2 x 2 body.
    static constexpr float kLeft = -12, kRight = 12, kBottom = -25, kTop = -1;
    static constexpr float kSlack = 0.25f;  // how far beyond them a tank may stand unmoved

    void LateUpdate() override;
    // The velocity that keeps a tank's centre within the bounds over a physics step of dt
    // seconds: a move that would carry it past an edge stops on the edge, so a tank driving into
    // the border never stands in it, not even for one step before the contact pushes it back.
    static Vec2 VelocityInside(Vec2 position, Vec2 velocity, double dt);
    // Puts a tank outside the bounds back inside and stops it; true when it had to.
    static bool KeepInside(GameObject& tank);

private:
    // The tanks, picked again from the objects only when the engine's layout has moved on.
    std::vector<GameObject*> tanks;
    uint64_t pickedAt = UINT64_MAX;
};

}  // namespace iv
