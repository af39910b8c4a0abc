// Collision2D: what a component learns about a solid contact, from its own side of the contact.
#pragma once

#include <string>

#include "platform/core/Vec.h"

namespace iv {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Valid for the duration of the callback only; keep an ObjectRef / ComponentRef to hold on.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other collider
    Collider2D* ownCollider = nullptr;  // the collider of the receiving object
    GameObject* gameObject = nullptr;   // the other collider's object
    Rigidbody2D* rigidbody = nullptr;   // the other collider's body; null for a plain static collider
    // The other object's own tag, not a copy: read it during the callback (after it, it reads
    // the object's tag as it then is, and nothing once the object is gone).
    const std::string& tag = NoTag();
    int layer = 0;  // the other object's layer at delivery
    Vec2 point;     // a world point of the contact, when it began

    static const std::string& NoTag() {
        static const std::string none;
        return none;
    }
};

}  // namespace iv
