#include "battle/CameraControl.h"

#include "battle/ClassicPlayerMove.h"

namespace iv {

// The tanks are looked up every frame, not once: a lost tank is replaced by a new object, and in a
// battle of two either player's may be the only one on the field.
std::optional<Vec2> CameraControl::Target() const {
    Vec2 sum;
    int count = 0;
    for (int p = 1; p <= 2; ++p) {
        if (player != 0 && player != p) continue;
        if (const GameObject* tank = ClassicPlayerMove::TankOf(engine(), p)) {
            const Vec3 at = tank->Position();
            sum = sum + Vec2{at.x, at.y};
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return sum * (1.0f / static_cast<float>(count));
}

void CameraControl::Update() {
    if (const std::optional<Vec2> at = Target()) SetPosition({at->x, at->y, -1});
}

}  // namespace iv
