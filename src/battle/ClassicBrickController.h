// ClassicBrickController: a brick tile removes itself once bullets have taken all its pieces.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicBrickController : public Component {
public:
    void Update() override {
        // Pieces still pending removal count as gone, so the tile follows them in the same frame.
        for (GameObject* piece : gameObject().Children())
            if (!piece->IsBeingDestroyed()) return;
        engine().Destroy(gameObject());
    }
};

}  // namespace iv
