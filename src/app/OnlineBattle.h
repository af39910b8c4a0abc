// OnlineBattle: one engine's side of a lockstep battle against a friend. The run's own input
// (keys, pads, the bot, the on-screen stick or pad and fire button, the pause and exit buttons,
// the app going away) becomes this side's buttons; each frame then runs on the input both
// players' buttons make (player 1 WASD and Space, player 2 the arrows and Enter, Escape where
// either pauses), so the two games see the same frames. Touches and clicks still reach this
// game's own controls, but nothing they press acts on the battle directly: the controls only
// ask, and the ask goes out with this side's buttons. The loop asks Ready() before each frame and
// Frame() inside its input hook; after the frame, Ran(). A frame that cannot run is shown, with
// "WAITING FOR <nick>" after half a second; a match that ends before the tally says why on the
// field.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/Lockstep.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

namespace iv::app {

// The player's own on-screen controls as their settings have them. They are this game's alone
// (the other player sees their own), so they come from the player's profile, not the battle's.
struct OnlineControls {
    int joystickType = 2;
    float joystickSize = 1.0f;
    int joystickAppearance = 100;
    bool vibration = true;
};

// What a match hands to its battle: who is who, and what both games start from.
struct OnlineMatch {
    std::string match;
    int side = 0;  // 0 the inviter (player 1), 1 the invited (player 2)
    uint64_t seed = 1;
    int level = 1;
    std::string nick, opponentNick;
    OnlineControls controls;
    bool headless = true;  // in a window the end's notice says how to leave it
};

class OnlineBattle {
public:
    // Marks the engine's run as an online battle of two (before its battle scene is built).
    OnlineBattle(Engine& engine, MatchLink& link, const OnlineMatch& match);

    // This side's buttons from a frame's local input (keys, pads, the app going away).
    static uint16_t ButtonsOf(const InputState& local);
    // The input of a frame from both sides' buttons; `before` is the last frame's, for the edges.
    static InputState FrameInput(std::array<uint16_t, 2> buttons, std::array<uint16_t, 2> before);

    // Once a loop turn: takes in what came.
    void Poll(double now);
    // Whether the next frame may run now; when not, the notice shows why once it has waited.
    bool Ready(double now);
    // In the frame's input hook: `input` holds the local input; it becomes the frame's, with
    // this game's pointers kept for its own controls.
    void Frame(InputState& input);
    // After the frame: the hash goes out now and then; at the tally the match is left.
    void Ran();
    // The match is over for this game: the tally reached, or the match ended (EndReason).
    bool Over() const;
    bool ReachedTally() const { return tally; }
    bool CatchingUp() const { return step.CatchingUp(); }
    const std::string& EndReason() const { return step.EndReason(); }
    Lockstep& lockstep() { return step; }
    // The figures for the headless JSON line.
    nlohmann::ordered_json Report() const;
    // Leaves the match (the window closed, the run stops early).
    void Leave() { step.Leave(); }

private:
    void Notice(const std::string& text);
    // The on-screen controls' and buttons' share of this side's buttons; the profile's
    // joystick settings become the player's own once the battle's profile is there.
    uint16_t OwnControls();

    Engine& engine;
    Lockstep step;
    std::array<uint16_t, 2> last{};
    bool tally = false;
    bool headless = true;
    std::string shown;
    OnlineControls controls;
    bool controlsSet = false;
    uint64_t seed = 1;  // the match's, which the battle's engine was made with
};

}  // namespace iv::app
