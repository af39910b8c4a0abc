/*
 * Turns presses, releases, moves and focus changes into one frame's state: levels that last (held,
 * down, away) and edges that live for a single frame. BeginFrame wipes the edges and has to run
 * before the frame's events are applied, or they would be lost. The down and up methods compare
 * with the level before changing it, so a repeated event makes no second edge. The left mouse
 * button feeds the same pointer list as fingers, under the id kMouseId. The two bulk releases
 * mostly go through the single ones, so they leave release edges too.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace iv {

namespace {
constexpr const char* kNames[] = {
    "Up", "Down", "Left", "Right", "Space", "Escape", "Enter", "Backspace", "Tab", "LeftShift", "LeftAlt", "F1",
    "F2", "F3",   "F4",   "F5",    "F6",    "F7",     "F8",    "F9",        "F10", "F11",       "F12",     "A",
    "B",  "C",    "D",    "E",     "F",     "G",      "H",     "I",         "J",   "K",         "L",       "M",
    "N",  "O",    "P",    "Q",     "R",     "S",      "T",     "U",         "V",   "W",         "X",       "Y",
    "Z",  "0",    "1",    "2",     "3",     "4",      "5",     "6",         "7",   "8",         "9"};
// Ties the table's length to the enum, since a key's value is its index here. It can't catch two
// names in the wrong order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> KeyFromName(const std::string& name) {
    for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

void InputState::BeginFrame() {
    pressed.fill(false);
    released.fill(false);
    wheel = 0;
    text.clear();
    padAPressed = false;
    padBackPressed = false;
    padPressed.fill(false);
    padReleased.fill(false);
    backKeyPressed = false;
    mousePressed.fill(false);
    mouseReleased.fill(false);
    appWentAway = appCameBack = false;
    // A finger lifted in the last frame stayed listed so that its release could be read, and goes
    // now. The mouse stays, because it can hover with no button down.
    std::erase_if(pointers, [](const Pointer& p) { return !p.down && p.id != Pointer::kMouseId; });
    for (auto& p : pointers) p.pressed = p.released = false;
}

void InputState::PressKey(Key k) {
    auto i = static_cast<size_t>(k);
    // Held is tested before it is set, so key repeat gives one edge. A press and release within
    // one frame leave pressed and released both true and held false.
    if (!held[i]) pressed[i] = true;
    held[i] = true;
}

void InputState::ReleaseKey(Key k) {
    auto i = static_cast<size_t>(k);
    if (held[i]) released[i] = true;
    held[i] = false;
}

void InputState::PointerDown(int id, float x, float y) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers.end()) {
        pointers.push_back(Pointer{id, x, y, true, true, false});
        return;
    }
    it->x = x;
    it->y = y;
    if (!it->down) it->pressed = true;
    it->down = true;
}

void InputState::PointerMove(int id, float x, float y) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers.end()) {
        // A mouse moving with no button held is still a pointer the UI can hover with.
        if (id == Pointer::kMouseId) pointers.push_back(Pointer{id, x, y, false, false, false});
        return;
    }
    it->x = x;
    it->y = y;
}

void InputState::PointerUp(int id, float x, float y) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
    // An up for an unknown id is dropped, so no release appears without a pointer.
    if (it == pointers.end()) return;
    it->x = x;
    it->y = y;
    if (it->down) it->released = true;
    it->down = false;
}

const Pointer* InputState::FindPointer(int id) const {
    for (auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void InputState::PressPad(PadButton b) {
    auto i = static_cast<size_t>(b);
    if (!padHeld[i]) padPressed[i] = true;
    padHeld[i] = true;
    if (b == PadButton::A) {
        if (!padA) padAPressed = true;
        padA = true;
    }
    if (b == PadButton::Back) padBackPressed = true;
}

void InputState::ReleasePad(PadButton b) {
    auto i = static_cast<size_t>(b);
    if (padHeld[i]) padReleased[i] = true;
    padHeld[i] = false;
    if (b == PadButton::A) padA = false;
}

void InputState::ReleaseAllPad() {
    // Goes through ReleasePad, so only buttons that were held get a release edge, and padA
    // follows.
    for (size_t i = 0; i < padHeld.size(); ++i) ReleasePad(static_cast<PadButton>(i));
    padX = padY = 0;
    padSeats = {};
}

void InputState::ReleaseKeysAndPointers() {
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i]) ReleaseKey(static_cast<Key>(i));
    for (size_t i = 0; i < mouseHeld.size(); ++i)
        if (mouseHeld[i]) mouseReleased[i] = true, mouseHeld[i] = false;
    // Each pointer is released where it last was. PointerUp neither adds nor erases entries, so
    // the loop over the list stays valid.
    for (auto& p : pointers)
        if (p.down) PointerUp(p.id, p.x, p.y);
}

void InputState::MouseDown(MouseButton b, float x, float y) {
    auto i = static_cast<size_t>(b);
    if (!mouseHeld[i]) mousePressed[i] = true;
    mouseHeld[i] = true;
    // Only the left button presses the pointer; right and middle just bring it to the place of the
    // click.
    if (b == MouseButton::Left)
        PointerDown(Pointer::kMouseId, x, y);
    else
        PointerMove(Pointer::kMouseId, x, y);
}

void InputState::MouseUp(MouseButton b, float x, float y) {
    auto i = static_cast<size_t>(b);
    if (mouseHeld[i]) mouseReleased[i] = true;
    mouseHeld[i] = false;
    if (b == MouseButton::Left)
        PointerUp(Pointer::kMouseId, x, y);
    else
        PointerMove(Pointer::kMouseId, x, y);
}

void InputState::AppAway() {
    // Going away and coming back within one frame leaves both edges set and appAway false.
    if (!appAway) appWentAway = true;
    appAway = true;
}

void InputState::AppBack() {
    if (appAway) appCameBack = true;
    appAway = false;
}

}  // namespace iv
