// WebBackend: the browser page as the game's platform. The page's events (touch, mouse, keys,
// focus, the page hidden or shown) land in the InputState as they come; game pads and the page's
// shape are read once a frame; the framebuffer is put on the page's canvas; the mixed sound goes
// to Web Audio.
// Built only for the browser (Emscripten).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/AppEvent.h"
#include "platform/backend/sdl/TouchIds.h"
#include "platform/backend/web/CanvasUpdate.h"
#include "platform/backend/web/WebGamepads.h"
#include "platform/backend/web/browser/WebAudioOutput.h"
#include "platform/input/InputState.h"
#include "platform/render/Framebuffer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenWheelEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenGamepadEvent;

namespace iv {

class WebBackend {
public:
    // Listens to the page for input into `input`, which must outlive the backend. The canvas
    // is the page's element "#canvas".
    static std::unique_ptr<WebBackend> Open(InputState& input);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The pads' state of this frame; call before the frame runs. Nothing is asked of the page
    // until a pad has been seen (the page's asking for them costs each frame).
    void PollGamepads();
    // The screen's shape (Screen) from the page's visible part: tall on a phone held upright.
    // Call before the frame runs.
    static void FitViewport();
    void Present(const Framebuffer& frame);
    AudioOutput* audio() { return &sound; }
    void AddAppEventListener(AppEventListener listener) { listeners.push_back(std::move(listener)); }
    // Copies the page's files (the store) out to the browser's lasting storage; the copy runs
    // in the background, and a request during one runs again once it is done.
    static void FlushFiles();
    // The same copy for a page going away (hidden, or being closed): it is made within this
    // call, so it lands even when the page runs no more code.
    static void FlushFilesNow();

private:
    explicit WebBackend(InputState& input) : input(input) {}
    void Register();
    void Raise(AppEvent event);
    void ReleaseAll();
    bool Logical(double x, double y, float& lx, float& ly) const;
    static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int OnWheel(int type, const EmscriptenWheelEvent* e, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static int OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static int OnGamepad(int type, const EmscriptenGamepadEvent* e, void* self);

    InputState& input;
    TouchIds touches;
    WebGamepads pads;
    WebAudioOutput sound;
    CanvasUpdate canvas;
    std::vector<AppEventListener> listeners;
    bool hidden = false;
    bool padsSeen = false;
};

}  // namespace iv
