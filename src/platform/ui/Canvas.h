// The root of a UI: its widgets are drawn over the world in screen pixels (see Screen), children
// after their parent and later siblings over earlier ones. Canvases draw by sortingOrder (higher
// on top), then by creation (newer on top). worldCamera is the camera the canvas is shown with;
// pointer events report it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFrame.h"

namespace iv {

class Painter;
class RectTransform;
class RenderSystem;
class UIGraphic;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    ComponentRef<Camera> worldCamera;
    // Space presses the selected widget of this canvas, as Enter does (menus set it; a screen on
    // which Space fires leaves it off).
    bool submitOnSpace = false;
    // A dialog: while it is up, pointers and key navigation reach only it and what is drawn over
    // it, never the canvases under it.
    bool modal = false;

    uint64_t CreationOrder() const { return AttachOrder(); }
    // Every active object of the canvas with its frame, depth first in drawing order (this one first).
    void Visit(const std::function<void(GameObject&, const UIFrame&)>& visitor) const;
    void Draw(Painter& painter, const RenderSystem& render) const;

    // Enabled, active canvases that are not inside another canvas, bottom first.
    static std::vector<Canvas*> RootCanvases(const Engine& engine);
    // The same into `out` (cleared first), which keeps its memory from frame to frame.
    static void RootCanvases(const Engine& engine, std::vector<Canvas*>& out);
    // The root canvases that take input: from the topmost modal one up, or all of them; never one
    // whose GraphicRaycaster is switched off.
    static std::vector<Canvas*> InputCanvases(const Engine& engine);
    static void InputCanvases(const Engine& engine, std::vector<Canvas*>& out);
    static void DrawAll(const Engine& engine, Painter& painter, const RenderSystem& render);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The tree as Draw walks it, picked again only when the canvas's own tree changes
    // (GameObject::TreeEpoch: an object made, removed, switched on or off, re-parented beneath
    // it; a component added or removed), never for the shots and blasts of the world: each
    // active object in drawing order with its RectTransform, its parent's step and its widgets
    // that draw.
    struct DrawStep {
        const GameObject* object;
        const RectTransform* rect;  // its own, or null
        uint32_t parent;            // the step of its parent; the first step is the canvas's own object
        uint32_t firstGraphic, graphics;
    };
    void PickDrawSteps() const;
    mutable std::vector<DrawStep> drawSteps;
    mutable std::vector<const UIGraphic*> drawGraphics;
    mutable std::vector<UIFrame> stepFrames;
    mutable uint64_t drawStepsEpoch = 0;
    mutable bool drawStepsKnown = false;
};

}  // namespace iv
