// Marks a scene that is not built yet; it says so on screen and in the run's JSON line.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"

namespace iv::scenes {

class Placeholder : public Component {
public:
    std::string sceneName;
    std::string message;  // what the screen says
};

// Builds the screen of a scene that is not built yet: a camera and a canvas saying message.
void BuildPlaceholderScreen(Engine& engine, const std::string& message);
// Registers sceneName as a scene whose only object is a "Placeholder" saying it is not built.
// A text widget of the given canvas-pixel position and size under a canvas object.
UIText& AddLabel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, int fontScale);

void RegisterPlaceholderScene(Engine& engine, const std::string& sceneName);
bool IsPlaceholderScene(const Engine& engine);

}  // namespace iv::scenes
