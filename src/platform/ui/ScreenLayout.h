// Where a widget (or anything else on the screen, a camera) stands on each shape of the screen:
// the wide layout it was built with and the tall one its scene gives it (see Screen). When the
// screen changes shape, ScreenLayouts puts every one to the layout of the new shape, switched on
// or not; one made later takes the shape in force at once. What moves a widget while it is up
// (a slide-in, a dragged stick) keeps its say until the next change of shape.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Refs.h"
#include "platform/core/Vec.h"

namespace iv {

class ScreenLayout : public Component {
public:
    // A widget's rectangle and place: its local position and, with a RectTransform, the rest.
    struct Place {
        Vec3 position;
        bool rect = false;  // the object has a RectTransform and these four count
        Vec2 size, anchorMin, anchorMax, pivot;
    };
    Place wide, tall;
    // Further work for a shape (a camera's zoom), after the place: true for the tall shape.
    std::function<void(GameObject& object, bool tall)> onShape;

    // The place the object has now.
    static Place Current(const GameObject& object);
    // Puts the object to the place of the screen's shape in force.
    void Apply();
    // Sets onShape and applies the shape in force.
    ScreenLayout& OnShape(std::function<void(GameObject& object, bool tall)> work) {
        onShape = std::move(work);
        Apply();
        return *this;
    }
};

// Keeps every ScreenLayout of an engine and applies them all when the screen changes shape
// (checked after the frame's updates, before pointers are handled and the frame is drawn).
class ScreenLayouts : public EngineSystem {
public:
    static ScreenLayouts& Of(Engine& engine);
    void Add(ScreenLayout& layout);
    void LateFrame() override;
    // Applies every layout now when the shape changed since they were last applied.
    void Refresh();

private:
    std::vector<ComponentRef<ScreenLayout>> layouts;
    uint64_t appliedShape = 0;
};

// The object's layout for the tall screen: the wide one is what it has now; `tall` starts as a
// copy of it, and `edit` changes what differs. Applies the shape in force at once.
ScreenLayout& TallLayout(GameObject& object, const std::function<void(ScreenLayout::Place& tall)>& edit);
// The common case: on the tall screen the widget stands at `at` (its local position).
ScreenLayout& TallAt(GameObject& object, Vec2 at);
// ... at `at` with this size; children as wide as the widget (its label) take the new size too.
ScreenLayout& TallAt(GameObject& object, Vec2 at, Vec2 size);

}  // namespace iv
