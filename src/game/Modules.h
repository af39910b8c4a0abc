// Modules: the four application modules of one engine ("_App", "_Authorization", "_Audio",
// "_UserProfile" of the start-up scene), an engine system like GameSession. Each module puts
// itself in its slot when it is created, so nothing searches for them, and two engines in one
// process each reach their own.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Refs.h"

namespace iv {

class AppModule;
class AudioModule;
class AuthorizationModule;
class Component;
class Engine;
class UserProfileModule;

class Modules : public EngineSystem {
public:
    ComponentRef<AppModule> app;
    ComponentRef<AuthorizationModule> authorization;
    ComponentRef<AudioModule> audio;
    ComponentRef<UserProfileModule> userProfile;

    // The modules of this engine, made on first use.
    static Modules& Of(Engine& engine);

    // A module takes its slot when it is created; the first live one keeps it (the start-up
    // scene's, which lives for the whole run).
    template <class M>
    static void Register(ComponentRef<M> Modules::*slot, const M& module);
};

// A slot of the registry as a behaviour sees it: read through the behaviour's own engine each
// time, so it is never stale and never another engine's.
template <class M, ComponentRef<M> Modules::*Slot>
class ModuleSlot {
public:
    explicit ModuleSlot(const Component& owner) : owner(&owner) {}
    ModuleSlot(const ModuleSlot&) = delete;
    ModuleSlot& operator=(const ModuleSlot&) = delete;

    M* Get() const;
    M* operator->() const { return Get(); }
    M& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    const Component* owner;
};

}  // namespace iv

#include "platform/core/Component.h"

namespace iv {

template <class M>
void Modules::Register(ComponentRef<M> Modules::*slot, const M& module) {
    Modules& modules = Of(module.engine());
    if (!(modules.*slot)) modules.*slot = ComponentRef<M>(module);
}

template <class M, ComponentRef<M> Modules::*Slot>
M* ModuleSlot<M, Slot>::Get() const {
    return (Modules::Of(owner->engine()).*Slot).Get();
}

}  // namespace iv
