// ClassicBrickController: a brick tile removes itself once bullets have taken all its pieces.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace iv {

class ClassicBrickController : public Component {
public:
    // A brick built without pieces has nothing left to lose.
    void Start() override { RemoveIfEmpty(); }
    // Asked only when a piece goes, not every frame: a full field holds hundreds of bricks.
    void OnChildLeaving() override {
        Break();
        RemoveIfEmpty();
    }

private:
    // A whole brick is drawn as one picture; once one piece goes, each piece draws itself (the
    // one going too, until it has gone at the end of the frame, as it always was).
    void Break() {
        auto* picture = GetComponent<SpriteRenderer>();
        if (!picture || !picture->enabled()) return;
        picture->SetEnabled(false);
        for (GameObject* piece : gameObject().Children())
            if (auto* part = piece->GetComponent<SpriteRenderer>()) part->SetEnabled(true);
    }
    void RemoveIfEmpty() {
        if (gameObject().IsBeingDestroyed()) return;
        // Pieces still pending removal count as gone, so the tile follows them in the same frame.
        for (GameObject* piece : gameObject().Children())
            if (!piece->IsBeingDestroyed()) return;
        engine().Destroy(gameObject());
    }
};

}  // namespace iv
