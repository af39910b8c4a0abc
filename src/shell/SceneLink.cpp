/*
 * Registers Load by name and hands sceneName to the engine.
 */
#include "shell/SceneLink.h"

namespace iv {

void SceneLink::Awake() {
    Bind("Load", [this] { Load(); });
}

void SceneLink::Load() { engine().LoadScene(sceneName); }

}  // namespace iv
