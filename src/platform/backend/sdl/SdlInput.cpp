/*
 * Turns SDL events into the frame's InputState: keys, typed text, mouse, wheel, fingers and game
 * pads. Handle takes one event at a time and leaves what it does not know to HandleController; the
 * lookup functions translate SDL codes, and a code without a counterpart is dropped. Pointer
 * positions go through the Letterbox, so the game sees framebuffer pixels. Open pads are kept by
 * SDL instance id, and a separate list of ids decides which seat a pad writes to, beside the pad
 * state that all pads share.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/core/Log.h"

namespace iv {

namespace {

// The ranges map by offset, so Key must list A to Z, Num1 to Num9 and F1 to F12 in order without
// gaps: SDL_SCANCODE_D is 3 past A and becomes Key::A + 3. SDL places 0 after 9, so the zeros are
// matched in the switch.
std::optional<Key> KeyFromScancode(SDL_Scancode s) {
    // Letters and digits by position, so WASD stays where it is on any layout.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    // Keypad digits become the same keys as the top row, whatever Num Lock says, because a
    // scancode names the physical key.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0: return Key::Num0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::LeftAlt;
        default: return std::nullopt;
    }
}

std::optional<PadButton> PadFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> MouseFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

// Sint16 reaches down to -32768, which divided by 32767 falls just below -1; the max brings it
// back to -1. No dead zone is applied here.
float StickValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

}  // namespace

SdlInput::~SdlInput() {
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
}

// Returns how many mappings were added. A file that cannot be opened gives 0 without a log line; a
// failed read is logged and also gives 0, so callers never see a negative count.
int SdlInput::LoadMappings(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return 0;
    // The 1 makes SDL close the file, whether or not reading it succeeds.
    int added = SDL_GameControllerAddMappingsFromRW(file, 1);
    if (added < 0) logging::Writef(LogLevel::Warn, "controller mappings in %s: %s", path, SDL_GetError());
    return std::max(0, added);
}

// SdlBackend calls this when the window loses focus: a release that happens afterwards may not be
// reported here, so whatever is held is let go at once.
void SdlInput::ReleaseAll(InputState& input) {
    input.ReleaseKeysAndPointers();
    touches.Clear();
    input.ReleaseAllPad();
}

// A point in the letterbox bars is used too, clamped to the picture's edge; the false that the
// mapping returns for it is ignored.
void SdlInput::Handle(const SDL_Event& e, const Letterbox& box, InputState& input) {
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's back key is a flag of its own, not a Key. Repeats are skipped, so
            // holding it down counts once, and its release does nothing.
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) input.backKeyPressed = true;
                break;
            }
            auto key = KeyFromScancode(e.key.keysym.scancode);
            if (!key) break;
            if (e.type == SDL_KEYDOWN)
                input.PressKey(*key);
            else
                input.ReleaseKey(*key);
            break;
        }
        case SDL_TEXTINPUT:
            // The text is UTF-8, and only printable ASCII is kept. Each byte of a longer character
            // fails the test, whether char is signed or not, so "aé" adds just "a".
            for (const char* c = e.text.text; *c; ++c)
                if (*c >= 32 && *c < 127) input.text += *c;
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as a mouse event; the finger cases below handle it, and
            // taking both would count it twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            box.WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
            input.PointerMove(Pointer::kMouseId, x, y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            auto b = MouseFromSdl(e.button.button);
            if (!b) break;
            box.WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.MouseDown(*b, x, y);
            else
                input.MouseUp(*b, x, y);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign, so -1 is turned back into 1. Several
            // wheel events add up.
            input.wheel += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_FINGERDOWN:
            box.NormalizedToLogical(e.tfinger.x, e.tfinger.y, x, y);
            input.PointerDown(touches.Acquire(e.tfinger.touchId, e.tfinger.fingerId), x, y);
            break;
        case SDL_FINGERMOTION:
            // A finger without an id is ignored: only SDL_FINGERDOWN starts a pointer.
            if (auto id = touches.Find(e.tfinger.touchId, e.tfinger.fingerId)) {
                box.NormalizedToLogical(e.tfinger.x, e.tfinger.y, x, y);
                input.PointerMove(*id, x, y);
            }
            break;
        case SDL_FINGERUP:
            if (auto id = touches.Release(e.tfinger.touchId, e.tfinger.fingerId)) {
                box.NormalizedToLogical(e.tfinger.x, e.tfinger.y, x, y);
                input.PointerUp(*id, x, y);
            }
            break;
        default: HandleController(e, input); break;
    }
}

void SdlInput::HandleController(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here, an instance id everywhere else.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) break;
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad that is already open raises SDL's reference count, so the extra
            // reference is given back and the first entry stays.
            if (controllers.count(id)) {
                SDL_GameControllerClose(pad);
                break;
            }
            // A negative entry marks a free seat. The search in the loop stops a pad just seated
            // from taking another: seats 3, -1, -1 become 3, 5, -1 for id 5. When all are taken,
            // the pad gets no seat but still feeds the shared state.
            controllers[id] = pad;
            // Seats go in the order the pads connect: the first free one.
            for (int seat = 0; seat < InputState::kPadSeats; ++seat)
                if (std::find(seats.begin(), seats.end(), id) == seats.end() && seats[static_cast<size_t>(seat)] < 0)
                    seats[static_cast<size_t>(seat)] = id;
            const char* name = SDL_GameControllerName(pad);
            logging::Writef(LogLevel::Info, "game pad connected: %s", name ? name : "unnamed");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers.find(e.cdevice.which);
            if (it == controllers.end()) break;
            SDL_GameControllerClose(it->second);
            controllers.erase(it);
            // The other pads keep their seats rather than moving up, and the freed one goes to a
            // pad that connects later.
            for (size_t seat = 0; seat < seats.size(); ++seat)
                if (seats[seat] == e.cdevice.which) {
                    seats[seat] = -1;
                    // Without this, a button held while the pad was unplugged would stay held in
                    // its seat.
                    input.padSeats[seat] = {};
                }
            if (controllers.empty()) input.ReleaseAllPad();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadFromSdl(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    input.PressPad(*b);
                else
                    input.ReleasePad(*b);
                // The shared state above is fed by every pad; the seat's own record tells players
                // apart.
                if (PadSeat* seat = SeatOf(e.cbutton.which, input))
                    seat->held[static_cast<size_t>(*b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's stick y grows downwards; the game's grows upwards.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.padX = StickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.padY = -StickValue(e.caxis.value);
            // The shared stick holds whatever the last pad to move reported, while each seat keeps
            // its own values.
            if (PadSeat* seat = SeatOf(e.caxis.which, input)) {
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) seat->x = StickValue(e.caxis.value);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) seat->y = -StickValue(e.caxis.value);
            }
            break;
        default: break;
    }
}

// The result points into the given InputState, or is null for a pad without a seat. Pass a real
// instance id: -1 would match a free seat.
PadSeat* SdlInput::SeatOf(int instanceId, InputState& input) const {
    for (size_t seat = 0; seat < seats.size(); ++seat)
        if (seats[seat] == instanceId) return &input.padSeats[seat];
    return nullptr;
}

bool SdlInput::Rumble(float strength, int milliseconds) {
    if (milliseconds <= 0) return false;
    // Clamping first keeps the product within Uint16: 0.5 gives 32767, and anything above 1 gives
    // 65535.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    bool any = false;
    // Every pad is tried, even after one has accepted, and both motors get the same level. One
    // success is enough for true.
    for (auto& [id, pad] : controllers)
        if (SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(milliseconds)) == 0) any = true;
    return any;
}

}  // namespace iv
