// ClassicBrickController: a brick tile removes itself once bullets have taken all its pieces.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicBrickController : public Component {
public:
    // A brick built without pieces has nothing left to lose.
    void Start() override { RemoveIfEmpty(); }
    // Asked only when a piece goes, not every frame: a full field holds hundreds of bricks.
    void OnChildLeaving() override { RemoveIfEmpty(); }

private:
    void RemoveIfEmpty() {
        if (gameObject().IsBeingDestroyed()) return;
        // Pieces still pending removal count as gone, so the tile follows them in the same frame.
        for (GameObject* piece : gameObject().Children())
            if (!piece->IsBeingDestroyed()) return;
        engine().Destroy(gameObject());
    }
};

}  // namespace iv
