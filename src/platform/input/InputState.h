// One frame of input, filled by a backend (window, --input script, bot or test) before the frame
// runs. Behaviours read it through the input module rather than from devices.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace iv {

enum class Key : int {
    Up, Down, Left, Right, Space, Escape, Enter, Backspace, Tab, LeftShift, LeftAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};

// "Up", "F1", "A", "7" -> key; nullopt for any other name.
std::optional<Key> KeyFromName(const std::string& name);
const char* KeyName(Key key);

// A finger, or the mouse (id kMouseId). Coordinates are logical pixels of the 960 x 540 screen,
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

struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed{};   // went down this frame
    std::array<bool, static_cast<size_t>(Key::Count)> released{};  // went up this frame
    std::vector<Pointer> pointers;  // every pointer that is down or changed this frame
    float wheel = 0;                // scroll amount of this frame
    std::string text;               // characters typed this frame, in order (a window's text input)
    bool quitRequested = false;
    // Game pad, filled by the window backend: left stick in -1 .. 1 (up positive) and buttons.
    float padX = 0;
    float padY = 0;
    bool padA = false;
    bool padAPressed = false;
    bool padBackPressed = false;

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
};

}  // namespace iv
