// ObjectRef and ComponentRef<T>: saved references to scene objects and components that read as
// null once the target has been destroyed (at the end of the frame of its Destroy).
#pragma once

#include "platform/core/Handle.h"

namespace iv {

// Both classes stay incomplete in this header, so constructors that need their definitions are
// only declared here.
class GameObject;
class Component;

// Holds a handle and no pointer: each access looks the target up again, so the reference never
// keeps it alive and can turn null between two uses.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    ObjectRef(const GameObject& object) : ObjectRef(&object) {}

    GameObject* Get() const { return static_cast<GameObject*>(HandleTable::Instance().Get(handle)); }
    GameObject* operator->() const { return Get(); }
    // Test the reference first: a target that is gone makes this dereference null.
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Compares what the handles resolve to, so references to two different destroyed objects are
    // equal, both being null.
    bool operator==(const ObjectRef& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    Handle RawHandle() const { return handle; }

private:
    Handle handle;
};

class ComponentRefBase {
public:
    ComponentRefBase() = default;
    explicit ComponentRefBase(const Component* component);
    // The table stores void*, so the address registered must have been a Component*, not that of a
    // derived type.
    Component* GetBase() const { return static_cast<Component*>(HandleTable::Instance().Get(handle)); }

protected:
    Handle handle;
};

template <class T>
class ComponentRef : public ComponentRefBase {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(const T* component) : ComponentRefBase(component) {}
    ComponentRef(const T& component) : ComponentRefBase(&component) {}

    // The downcast is unchecked; it holds because the constructors accept only a T or null.
    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
};

}  // namespace iv
