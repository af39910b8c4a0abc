#include "platform/backend/web/browser/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/backend/web/CanvasPoint.h"
#include "platform/backend/web/WebKeys.h"
#include "platform/core/Screen.h"

namespace iv {

namespace {
constexpr const char* kCanvas = "#canvas";

// The page script (web/page.js) keeps the canvas's 2D context and puts the pixels on it as they
// lie in the wasm memory, without a copy.
// Returns 1 when the page copied the whole picture instead (its canvas was made again).
EM_JS(int, PutPixels, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { return Module.ivPutPixels(rgba, width, height, x, y, w, h); });
EM_JS(void, FlushPageFiles, (), { Module.ivFlushFiles(); });
EM_JS(void, FlushPageFilesNow, (), { Module.ivFlushFilesNow(); });
EM_JS(void, CanvasRect, (double* rect), { Module.ivCanvasRect(rect); });
EM_JS(void, PauseSound, (int paused), { Module.ivPauseSound(paused); });
// The part of the page the player sees (the visual viewport: without the phone's toolbars or its
// keyboard), in CSS pixels.
EM_JS(void, ViewportSize, (double* size), { Module.ivViewportSize(size); });
// While the page's text box has the focus, keys are its own (web/page.js).
EM_JS(int, PageTyping, (), { return Module.ivTyping ? 1 : 0; });

// Further buttons, such as back and forward on the side of a mouse, give nullopt, and OnMouse then
// leaves them to the browser.
std::optional<MouseButton> MouseFromPage(unsigned short button) {
    switch (button) {
        case 0: return MouseButton::Left;
        case 1: return MouseButton::Middle;
        case 2: return MouseButton::Right;
        default: return std::nullopt;
    }
}
}  // namespace

std::unique_ptr<WebBackend> WebBackend::Open(InputState& input) {
    std::unique_ptr<WebBackend> b(new WebBackend(input));
    b->Register();
    return b;
}

// The callbacks hold a raw pointer to this object, so they must be gone before it is. The call
// removes every listener set through Emscripten's HTML5 interface, not just those of this backend.
WebBackend::~WebBackend() { emscripten_html5_remove_all_event_listeners(); }

void WebBackend::Register() {
    void* self = this;
    emscripten_set_touchstart_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchend_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, true, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, self, true, OnMouse);
    // Moves and releases are heard on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, true, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, true, OnMouse);
    emscripten_set_wheel_callback(kCanvas, self, true, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnFocus);
    emscripten_set_visibilitychange_callback(self, true, OnVisibility);
    // A browser shows a page its pads only once one has been used while the page is open, and
    // says so with this event.
    emscripten_set_gamepadconnected_callback(self, true, OnGamepad);
}

void WebBackend::Raise(AppEvent event) {
    // A listener must not add another one while it is being called: the vector could reallocate
    // under this loop.
    for (auto& l : listeners) l(event);
}

void WebBackend::ReleaseAll() {
    input.ReleaseKeysAndPointers();
    // Forgotten together with the pointers: a finger still on the screen then has no id, so its
    // later moves and its lift are ignored until it touches anew.
    touches.Clear();
    pads.ReleaseAll(input);
}

bool WebBackend::Logical(double clientX, double clientY, float& lx, float& ly) const {
    double rect[4] = {0, 0, 0, 0};  // left, top, width, height in CSS pixels
    CanvasRect(rect);
    // Event positions count from the page's visible corner, so the canvas's corner is taken off
    // first. With the canvas at left 100 and 1920 wide, clientX 1060 is 960 on the canvas and 480
    // in the 960-wide picture.
    return CanvasPoint::ToLogical(clientX - rect[0], clientY - rect[1], rect[2], rect[3], lx, ly);
}

int WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; with two down and one
        // moving, just the moving one is marked as changed.
        if (!t.isChanged) continue;
        float x = 0, y = 0;
        // The result is not needed: a finger outside the picture still counts, at the nearest
        // point on its edge.
        b.Logical(t.clientX, t.clientY, x, y);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            b.input.PointerDown(b.touches.Acquire(0, t.identifier), x, y);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // Find rather than Acquire, so a move never brings back a finger that was let go of.
            // The last branch takes both a lifted and a cancelled touch.
            if (auto id = b.touches.Find(0, t.identifier)) b.input.PointerMove(*id, x, y);
        } else if (auto id = b.touches.Release(0, t.identifier))
            b.input.PointerUp(*id, x, y);
    }
    // Claimed: no scrolling, no zoom, and no mouse events made up from the fingers.
    return true;
}

int WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    float x = 0, y = 0;
    const bool inside = b.Logical(e->clientX, e->clientY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Over the bars the mouse counts only while it drags something from the picture.
        if (inside || b.input.mouseHeld[static_cast<size_t>(MouseButton::Left)])
            b.input.PointerMove(Pointer::kMouseId, x, y);
        return false;
    }
    auto button = MouseFromPage(e->button);
    if (!button) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        b.input.MouseDown(*button, x, y);
    else if (b.input.mouseHeld[static_cast<size_t>(*button)])
        b.input.MouseUp(*button, x, y);
    // Releases are heard on the whole page, so they are left unclaimed for whatever else is on it.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

int WebBackend::OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    // One notch is about 100 page pixels (or 3 lines); the game counts notches, up positive.
    const double perNotch = e->deltaMode == DOM_DELTA_LINE ? 3.0 : (e->deltaMode == DOM_DELTA_PAGE ? 1.0 : 100.0);
    // Added up, as several events may come before the next frame. A pixel deltaY of 100 gives -1,
    // and a line deltaY of -3 gives +1.
    b.input.wheel += static_cast<float>(-e->deltaY / perNotch);
    return true;
}

int WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    if (PageTyping()) return false;  // the text box types them (WebTextEntry)
    if (std::strcmp(e->code, "BrowserBack") == 0) {
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) b.input.backKeyPressed = true;
        return true;
    }
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        if (auto c = WebKeys::TypedCharacter(e->key, e->ctrlKey, e->altKey, e->metaKey)) b.input.text += *c;
    auto key = WebKeys::FromCode(e->code);
    if (!key) return false;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        b.input.PressKey(*key);
    else
        b.input.ReleaseKey(*key);
    return WebKeys::ClaimsDefault(*key);
}

int WebBackend::OnFocus(int type, const EmscriptenFocusEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    // Heard in the capture phase, the window's listener also gets every element's focus and
    // blur (the page's text box losing the focus as an edit ends): only the window's own say
    // that the page went away or came back.
    if (std::strcmp(e->nodeName, "#window") != 0) return false;
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        // Keys let go of while the page is away never reach it.
        b.ReleaseAll();
        b.Raise(AppEvent::FocusLost);
    } else {
        b.Raise(AppEvent::FocusGained);
    }
    return false;
}

int WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    if (static_cast<bool>(e->hidden) == b.hidden) return false;
    b.hidden = e->hidden;
    PauseSound(b.hidden ? 1 : 0);
    if (b.hidden) b.ReleaseAll();
    b.Raise(b.hidden ? AppEvent::EnteredBackground : AppEvent::EnteredForeground);
    // A phone may close a hidden tab without another word: the save goes out now, with what the
    // listeners have just written.
    if (b.hidden) FlushFilesNow();
    return false;
}

int WebBackend::OnGamepad(int, const EmscriptenGamepadEvent*, void* self) {
    static_cast<WebBackend*>(self)->padsSeen = true;
    return false;
}

void WebBackend::PollGamepads() {
    if (!padsSeen || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    std::vector<PadSnapshot> snapshots;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent g;
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
        PadSnapshot s;
        s.standard = std::strcmp(g.mapping, "standard") == 0;
        for (int k = 0; k < PadSnapshot::kButtons && k < g.numButtons; ++k)
            s.buttons[static_cast<size_t>(k)] = g.digitalButton[k] || g.analogButton[k] > 0.5;
        if (g.numAxes >= 2) {
            s.axisX = static_cast<float>(g.axis[0]);
            s.axisY = static_cast<float>(g.axis[1]);
        }
        snapshots.push_back(s);
    }
    pads.Apply(snapshots, input);
}

void WebBackend::FitViewport() {
    double size[2] = {0, 0};
    ViewportSize(size);
    Screen::FitWindow(static_cast<int>(size[0]), static_cast<int>(size[1]));
}

void WebBackend::Present(const Framebuffer& frame) {
    // Only what changed: copying the whole picture each frame costs more than drawing it.
    for (const PictureRect& r : canvas.Next(frame))
        if (PutPixels(frame.rgba.data(), frame.width, frame.height, r.x, r.y, r.w, r.h) != 0) break;
}

void WebBackend::FlushFiles() { FlushPageFiles(); }

void WebBackend::FlushFilesNow() { FlushPageFilesNow(); }

}  // namespace iv
