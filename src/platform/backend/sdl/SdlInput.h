// SdlInput: turns SDL's keyboard, mouse, finger and game-controller events into the frame's
// InputState. Mouse events that SDL makes up from touches are skipped (the finger already
// counts), fingers get small ids they keep while down, and controllers come and go with
// hot-plug events.
#pragma once

#include <array>
#include <map>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/TouchIds.h"
#include "platform/input/InputState.h"

union SDL_Event;
struct _SDL_GameController;

namespace iv {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Loads extra controller mappings from a file of SDL's mapping format, if it exists; SDL's
    // own database covers the common pads. Returns the number of mappings added.
    int LoadMappings(const char* path);
    // Applies one event; points are mapped through `box` into logical pixels.
    void Handle(const SDL_Event& event, const Letterbox& box, InputState& input);
    // Lets go of every key and button, so nothing sticks when the window loses focus.
    void ReleaseAll(InputState& input);
    // Rumbles every open controller; false when none can.
    bool Rumble(float strength, int milliseconds);
    size_t ControllerCount() const { return controllers.size(); }

private:
    void HandleController(const SDL_Event& e, InputState& input);
    std::map<int, _SDL_GameController*> controllers;  // by joystick instance id
    // The instance id in each pad seat, in the order the pads connected; -1 for a free seat.
    std::array<int, InputState::kPadSeats> seats{-1, -1};
    PadSeat* SeatOf(int instanceId, InputState& input) const;
    TouchIds touches;
};

}  // namespace iv
