#include "scenes/Placeholder.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"

namespace iv::scenes {

UIText& AddLabel(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, int scale) {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    auto& text = o.AddComponent<UIText>();
    text.fontScale = scale;
    return text;
}

// Adds no Placeholder component itself, so calling it alone does not make IsPlaceholderScene true.
void BuildPlaceholderScreen(Engine& e, const std::string& message) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.SetPosition({0, -13, -10});
    camera.AddComponent<Camera>();
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().worldCamera = camera.GetComponent<Camera>();
    UIText& title = AddLabel(e, canvas, "Title", {0, 120}, {900, 60}, 6);
    title.text = "IRONVALE";
    title.wrap = true;
    UIText& line = AddLabel(e, canvas, "Message", {0, -20}, {900, 120}, 3);
    line.wrap = true;
    line.text = message;
    line.color = Color::FromBytes(240, 200, 90);
}

void RegisterPlaceholderScene(Engine& engine, const std::string& sceneName) {
    // The name is captured by value because the builder runs after this call, when the caller's
    // string may be gone.
    engine.RegisterScene(sceneName, [sceneName](Engine& e) {
        GameObject& o = e.CreateObject("Placeholder");
        auto& p = o.AddComponent<Placeholder>();
        p.sceneName = sceneName;
        p.message = sceneName + ": this screen is not built yet";
        BuildPlaceholderScreen(e, p.message);
    });
}

// The marker component decides the answer, not the scene's name or the text on screen.
bool IsPlaceholderScene(const Engine& engine) { return engine.FindObjectOfType<Placeholder>() != nullptr; }

}  // namespace iv::scenes
