// One frame of input, filled by a backend (window, --input script, bot or test) before the frame
// runs. Behaviours read it through the input module rather than from devices.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace iv {

enum class Key : int {
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Enter,
    Backspace,
    Tab,
    LeftShift,
    LeftAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

// "Up", "F1", "A", "7" -> key; nullopt for any other name.
std::optional<Key> KeyFromName(const std::string& name);
const char* KeyName(Key key);

// Buttons of a game pad, by position on an Xbox-style layout.
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Mouse buttons as the window reports them.
enum class MouseButton : int { Left, Right, Middle, Count };

// A finger, or the mouse (id kMouseId). Coordinates are logical pixels of the screen (960 x 540, or 540 x 960 tall),
// origin at the top left.
struct Pointer {
    static constexpr int kMouseId = -1;
    int id = 0;
    float x = 0;
    float y = 0;
    bool down = false;      // held at the end of this frame
    bool pressed = false;   // went down during this frame
    bool released = false;  // went up during this frame
};

// One pad by its seat: the first pad to connect holds seat 0, the second seat 1. A battle of two
// players gives each their own seat; everything else reads the pads merged (InputState's pad
// fields).
struct PadSeat {
    float x = 0;  // left stick, -1 .. 1, up positive
    float y = 0;
    std::array<bool, static_cast<size_t>(PadButton::Count)> held{};
};

struct InputState {
    static constexpr int kPadSeats = 2;
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed{};   // went down this frame
    std::array<bool, static_cast<size_t>(Key::Count)> released{};  // went up this frame
    std::vector<Pointer> pointers;                                 // every pointer that is down or changed this frame
    float wheel = 0;                                               // scroll amount of this frame
    std::string text;  // characters typed this frame, in order (a window's text input)
    bool quitRequested = false;
    // Game pad, filled by the window backend: left stick in -1 .. 1 (up positive) and buttons.
    float padX = 0;
    float padY = 0;
    bool padA = false;
    bool padAPressed = false;
    bool padBackPressed = false;
    // Every pad button (kept in step with padA, padAPressed and padBackPressed by PressPad and
    // ReleasePad), and the phone's back key, which went down this frame.
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padPressed{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padReleased{};
    bool backKeyPressed = false;
    std::array<PadSeat, kPadSeats> padSeats{};
    // Mouse buttons; the left one also drives the pointer kMouseId.
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseHeld{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mousePressed{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseReleased{};
    // The app is away (its window lost the focus or was minimised, the page was hidden), and
    // the edges of this frame: it went away, it came back.
    bool appAway = false;
    bool appWentAway = false;
    bool appCameBack = false;

    bool Held(Key k) const { return held[static_cast<size_t>(k)]; }
    bool Pressed(Key k) const { return pressed[static_cast<size_t>(k)]; }
    bool Released(Key k) const { return released[static_cast<size_t>(k)]; }

    // Per-frame edges and scroll go; held keys and held pointers stay.
    void BeginFrame();
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void PointerDown(int id, float x, float y);
    void PointerMove(int id, float x, float y);
    void PointerUp(int id, float x, float y);
    const Pointer* FindPointer(int id) const;
    void PressPad(PadButton b);
    void ReleasePad(PadButton b);
    // Releases every pad button and centres the stick (a pad was unplugged); the seats too.
    void ReleaseAllPad();
    // Lets go of every held key, mouse button and pointer, with their release edges (the window
    // or page lost focus, so their releases will never arrive). The pad has its own owner.
    void ReleaseKeysAndPointers();
    bool PadHeld(PadButton b) const { return padHeld[static_cast<size_t>(b)]; }
    bool PadPressed(PadButton b) const { return padPressed[static_cast<size_t>(b)]; }
    bool PadReleased(PadButton b) const { return padReleased[static_cast<size_t>(b)]; }
    // Mouse buttons at (x, y) in logical pixels; the left button also moves pointer kMouseId.
    void MouseDown(MouseButton b, float x, float y);
    void MouseUp(MouseButton b, float x, float y);
    // The window lost the focus or was minimised / got it back; repeats change nothing.
    void AppAway();
    void AppBack();
};

}  // namespace iv
