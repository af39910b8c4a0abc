#include "battle/FieldBounds.h"

#include <algorithm>
#include <cmath>

#include "game/Tags.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace iv {

bool FieldBounds::KeepInside(GameObject& tank) {
    const Vec3 p = tank.Position();
    const float x = std::clamp(p.x, kLeft, kRight), y = std::clamp(p.y, kBottom, kTop);
    // A tank pressed against the border stands a hair beyond its whole-unit place; that is play.
    if (std::fabs(x - p.x) <= kSlack && std::fabs(y - p.y) <= kSlack) return false;
    tank.SetPosition({x, y, p.z});
    if (auto* body = tank.GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
    return true;
}

Vec2 FieldBounds::VelocityInside(Vec2 position, Vec2 velocity, double dt) {
    auto axis = [dt](float p, float v, float low, float high) {
        const double next = static_cast<double>(p) + static_cast<double>(v) * dt;
        if (v < 0 && next < low) return std::min(0.0f, static_cast<float>((low - p) / dt));
        if (v > 0 && next > high) return std::max(0.0f, static_cast<float>((high - p) / dt));
        return v;
    };
    return {axis(position.x, velocity.x, kLeft, kRight), axis(position.y, velocity.y, kBottom, kTop)};
}

void FieldBounds::LateUpdate() {
    // Every frame of a battle, so the tanks are kept between frames: the list keeps its memory
    // and is picked again only when objects came, went or were switched on or off.
    // A tank moves, so it has a body: the few bodies are searched, not the field's objects.
    if (engine().LayoutEpoch() != pickedAt) {
        tanks.clear();
        if (const auto* physics = engine().GetSystem<PhysicsWorld>())
            for (const Rigidbody2D* body : physics->Bodies()) {
                GameObject& o = body->gameObject();
                if (IsOneOf(o.tag, kTankTags) && o.activeInHierarchy()) tanks.push_back(&o);
            }
        // In the order of the objects, as they were once picked from them.
        std::sort(tanks.begin(), tanks.end(),
                  [](const GameObject* a, const GameObject* b) { return a->ListIndex() < b->ListIndex(); });
        tanks.erase(std::unique(tanks.begin(), tanks.end()), tanks.end());
        pickedAt = engine().LayoutEpoch();
    }
    for (GameObject* tank : tanks) KeepInside(*tank);
}

}  // namespace iv
