// SceneLink: bound to a button by "Load": goes to another screen.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace iv {

class SceneLink : public Component {
public:
    std::string sceneName;

    void Awake() override;
    void Load();
};

}  // namespace iv
