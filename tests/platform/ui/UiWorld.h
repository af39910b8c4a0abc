// UI test helpers: canvases and widgets in a few lines, pointer and key presses as frames, and a
// component that records the events it gets.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventHandlers.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRawImage.h"

namespace iv::test {

// Logs "<object> <event> <pointer id>" for every pointer event it takes.
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<PointerEventData> received;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        received.push_back(e);
        if (log) log->push_back(name() + " " + what + " " + std::to_string(e.pointerId));
    }
};

class UiWorld : public RenderWorld {
public:
    GameObject& NewCanvas(int sortingOrder = 0) {
        GameObject& o = engine.CreateObject("Canvas");
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A coloured block at a position relative to its parent's centre (pixels, y up).
    GameObject& Block(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color colour = Color::White()) {
        GameObject& o = engine.CreateObject(name, &parent);
        o.SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<RectTransform>().size = size;
        o.AddComponent<UIRawImage>().color = colour;
        return o;
    }
    EventRecorder& Record(GameObject& o) {
        auto& r = o.AddComponent<EventRecorder>();
        r.log = &log;
        return r;
    }
    // Screen point (top-left origin) of a canvas point given from the screen centre, y up.
    static Vec2 Screen(Vec2 fromCentre) { return {480 + fromCentre.x, 270 - fromCentre.y}; }

    void Down(int id, Vec2 screen) {
        engine.input().PointerDown(id, screen.x, screen.y);
        Frame();
    }
    void Move(int id, Vec2 screen) {
        engine.input().PointerMove(id, screen.x, screen.y);
        Frame();
    }
    void Up(int id, Vec2 screen) {
        engine.input().PointerUp(id, screen.x, screen.y);
        Frame();
    }
    void Tap(int id, Vec2 screen) {
        engine.input().PointerDown(id, screen.x, screen.y);
        engine.input().PointerUp(id, screen.x, screen.y);
        Frame();
    }
    void Key(iv::Key k) {
        engine.input().PressKey(k);
        Frame();
        engine.input().ReleaseKey(k);
        Frame();
    }
    std::string Log() {
        std::ostringstream out;
        for (size_t i = 0; i < log.size(); ++i) out << (i ? ", " : "") << log[i];
        log.clear();
        return out.str();
    }

    std::vector<std::string> log;
};

}  // namespace iv::test
