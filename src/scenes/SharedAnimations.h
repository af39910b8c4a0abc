// SharedAnimations: the animations that every instance of a template shares (read only), made
// once per engine: a tank is born many times a battle, and two engines never share one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/AnimatorController.h"

namespace iv::scenes {

class SharedAnimations : public EngineSystem {
public:
    static SharedAnimations& Of(Engine& engine) {
        if (auto* shared = engine.GetSystem<SharedAnimations>()) return *shared;
        return engine.AddSystem(std::make_unique<SharedAnimations>());
    }

    // The animation kept under `key`, made by `build` the first time.
    template <class Build>
    std::shared_ptr<const AnimatorController> Get(std::string_view key, Build&& build) {
        if (auto it = made.find(key); it != made.end()) return it->second;
        std::shared_ptr<const AnimatorController> animation = build();
        made.emplace(std::string(key), animation);
        return animation;
    }

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> made;
};

}  // namespace iv::scenes
