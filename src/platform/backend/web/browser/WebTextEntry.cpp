#include "platform/backend/web/browser/WebTextEntry.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInputField.h"

namespace iv {

namespace {
// x < 0: no field now (the box is hidden).
EM_JS(void, PlaceTextEntry, (float x, float y, float w, float h, const char* text, int focused, int limit),
      { Module.ivPlaceTextEntry(x, y, w, h, UTF8ToString(text), !!focused, limit); });
}  // namespace

UIInputField* WebTextEntry::Field() const { return field ? field->GetComponent<UIInputField>() : nullptr; }

// The field on the screen that a finger could press now (one a dialog covers is not): the one
// being edited, else the selected one, else the first. A screen with two fields (the name and the
// server's address) must give the page's text box to the one the player is at.
UIInputField* WebTextEntry::Find() const {
    const EventSystem* events = EventSystem::Of(engine);
    if (!events) return nullptr;
    // Most screens (a battle above all) have no field: no walk of their canvases each frame.
    const auto* enabledFields = EnabledComponents<UIInputField>::Find(engine);
    if (!enabledFields || enabledFields->Items().empty()) return nullptr;
    std::vector<GameObject*> fields;
    std::vector<Canvas*> canvases;
    Canvas::InputCanvases(engine, canvases);
    for (Canvas* canvas : canvases) {
        if (!canvas->gameObject().activeInHierarchy()) continue;
        canvas->Visit([&](GameObject& o, const UIFrame&) {
            if (auto* f = o.GetComponent<UIInputField>(); f && f->IsActiveAndEnabled() && f->Interactable())
                fields.push_back(&o);
        });
    }
    if (fields.empty()) return nullptr;
    const std::vector<ControlArea> controls = events->Controls();
    std::vector<UIInputField*> pressable;
    for (GameObject* o : fields)
        if (std::any_of(controls.begin(), controls.end(), [&](const ControlArea& c) { return c.name == o->name; }))
            pressable.push_back(o->GetComponent<UIInputField>());
    if (pressable.empty()) return nullptr;
    for (UIInputField* f : pressable)
        if (f->IsFocused()) return f;
    for (UIInputField* f : pressable)
        if (events->currentSelectedGameObject() == &f->gameObject()) return f;
    return pressable.front();
}

void WebTextEntry::Update() {
    UIInputField* f = Find();
    field = f ? ObjectRef(f->gameObject()) : ObjectRef();
    PixelRect rect{-1, -1, 0, 0};
    std::string text;
    bool focused = false;
    int limit = 0;
    if (f) {
        rect = RectTransform::FrameOf(f->gameObject()).ScreenRect();
        text = f->Text();
        focused = f->IsFocused();
        limit = f->characterLimit;
    }
    if (rect.x == shown.x && rect.y == shown.y && rect.w == shown.w && rect.h == shown.h && text == shownText &&
        focused == shownFocused && limit == shownLimit)
        return;
    shown = rect;
    shownText = text;
    shownFocused = focused;
    shownLimit = limit;
    PlaceTextEntry(rect.x, rect.y, rect.w, rect.h, text.c_str(), focused ? 1 : 0, limit);
}

void WebTextEntry::Focus(bool focused) {
    UIInputField* f = Field();
    if (!f || f->IsFocused() == focused) return;
    EventSystem* events = EventSystem::Of(engine);
    if (focused && events && events->currentSelectedGameObject() != &f->gameObject())
        events->SetSelectedGameObject(&f->gameObject());  // selecting starts the edit
    else
        f->OnSubmit();  // starts an edit of the selected field, or ends one
}

const std::string& WebTextEntry::SetValue(const std::string& value) {
    valueLine.clear();
    if (UIInputField* f = Field()) {
        f->SetText(value);
        valueLine = f->Text();
    }
    return valueLine;
}

}  // namespace iv
