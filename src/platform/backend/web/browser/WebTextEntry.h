// The page's text box over the game's text field: a phone opens its keyboard only for a real
// input element, so the page keeps one (web/page.js, "#text-entry") over the field that can be
// typed in now, and what is typed there is the field's text. Tapping the box starts the field's
// edit, Enter or leaving the box ends it. The game still draws the field; the box is clear.
// Built only for the browser (Emscripten).
#pragma once

#include <string>

#include "platform/core/Refs.h"
#include "platform/render/Painter.h"

namespace iv {

class Engine;
class UIInputField;

class WebTextEntry {
public:
    explicit WebTextEntry(Engine& engine) : engine(engine) {}
    // After each frame: tells the page where the field is and what it holds, when that changed.
    void Update();
    // The page's box took or lost the focus.
    void Focus(bool focused);
    // The box's text after the player typed; returns the field's text, which keeps only what the
    // field takes (printable ASCII, its length limit), for the page to show back.
    const std::string& SetValue(const std::string& value);

private:
    UIInputField* Field() const;
    UIInputField* Find() const;

    Engine& engine;
    ObjectRef field;
    // What the page was last told.
    PixelRect shown{-1, -1, 0, 0};
    std::string shownText;
    bool shownFocused = false;
    int shownLimit = 0;
    std::string valueLine;
};

}  // namespace iv
