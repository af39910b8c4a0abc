// The object or component a tween belongs to: the tween stops when its owner is destroyed.
// Make it whatever the tween's setter writes to, so a setter never outlives its target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace iv {

struct TweenOwner {
    TweenOwner(const GameObject& object) : handle(object.RawHandle()) {}
    TweenOwner(const Component& component) : handle(component.RawHandle()) {}
    Handle handle;
};

}  // namespace iv
