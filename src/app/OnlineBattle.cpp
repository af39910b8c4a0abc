/*
 * Turns this engine's local input into one side's button bits, passes them through the lockstep,
 * and builds the input the battle runs on from both sides' bits. A loop turn goes Poll, Ready,
 * Frame, Ran, and last carries the previous frame's buttons from one Frame to the next so that
 * presses and releases can be told. When the score scene is reached, tally is set and all four
 * stand aside: frames may run freely and the local input passes through unchanged.
 */
#include "app/OnlineBattle.h"

#include <cctype>

#include "app/BattleStateHash.h"
#include "battle/InputManager.h"
#include "battle/Joystick.h"
#include "game/GameSession.h"
#include "game/Modules.h"
#include "game/UserProfileModule.h"
#include "platform/ui/UIText.h"
#include "scenes/BattleScene.h"

namespace iv::app {

namespace {
namespace B = LockstepButtons;

constexpr std::array<Key, 5> kPlayer1Keys{Key::W, Key::S, Key::A, Key::D, Key::Space};
constexpr std::array<Key, 5> kPlayer2Keys{Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter};
// Read by the same index as the two key tables, so all three must keep the order up, down, left,
// right, fire.
constexpr std::array<uint16_t, 5> kMoveBits{B::kUp, B::kDown, B::kLeft, B::kRight, B::kFire};

// Works out the edges from two frames: down now and before gives held alone, down only now gives
// held and pressed, down only before gives released. The flags are only ever added, so a key set
// earlier is not cleared.
void Set(InputState& in, Key k, bool now, bool before) {
    const auto i = static_cast<size_t>(k);
    in.held[i] = in.held[i] || now;
    in.pressed[i] = in.pressed[i] || (now && !before);
    in.released[i] = in.released[i] || (!now && before);
}
}  // namespace

OnlineBattle::OnlineBattle(Engine& engine, MatchLink& link, const OnlineMatch& match)
    : engine(engine),
      step(link, match.side, match.opponentNick),
      headless(match.headless),
      controls(match.controls),
      seed(match.seed) {
    RunState& run = GameSession::Of(engine).run;
    run.online = true;
    run.players = 2;
    // Side 0 puts its own nick in slot 0 and the opponent's in slot 1; side 1 does the reverse.
    // Both games so hold the same nicks in the same slots.
    run.playerNicks[static_cast<size_t>(match.side == 1)] = match.nick;
    run.playerNicks[static_cast<size_t>(match.side != 1)] = match.opponentNick;
}

uint16_t OnlineBattle::ButtonsOf(const InputState& in) {
    // Either key set drives this side's tank: it is the player's own whichever side they are.
    uint16_t b = 0;
    auto pad = [&](PadButton p) { return in.padHeld[static_cast<size_t>(p)]; };
    // The stick counts as pushed only beyond half way: 0.6 up sets the bit, exactly 0.5 does not.
    // Opposite directions may both be set.
    if (in.Held(Key::W) || in.Held(Key::Up) || in.padY > 0.5f || pad(PadButton::DpadUp)) b |= B::kUp;
    if (in.Held(Key::S) || in.Held(Key::Down) || in.padY < -0.5f || pad(PadButton::DpadDown)) b |= B::kDown;
    if (in.Held(Key::A) || in.Held(Key::Left) || in.padX < -0.5f || pad(PadButton::DpadLeft)) b |= B::kLeft;
    if (in.Held(Key::D) || in.Held(Key::Right) || in.padX > 0.5f || pad(PadButton::DpadRight)) b |= B::kRight;
    if (in.Held(Key::Space) || in.Held(Key::Enter) || in.padA) b |= B::kFire;
    if (in.Held(Key::Escape) || pad(PadButton::Start) || pad(PadButton::Back) || in.backKeyPressed) b |= B::kPause;
    if (in.appAway || in.appWentAway) b |= B::kAway;
    return b;
}

// Uses nothing but its arguments, so two games given the same bits build the same input. Anything
// local added here would let them drift apart.
InputState OnlineBattle::FrameInput(std::array<uint16_t, 2> now, std::array<uint16_t, 2> before) {
    InputState in;
    for (size_t side = 0; side < 2; ++side) {
        const auto& keys = side == 0 ? kPlayer1Keys : kPlayer2Keys;
        for (size_t k = 0; k < keys.size(); ++k)
            Set(in, keys[k], (now[side] & kMoveBits[k]) != 0, (before[side] & kMoveBits[k]) != 0);
    }
    // A pause goes down where either side's pause button does.
    const bool pause = ((now[0] | now[1]) & B::kPause) != 0;
    const bool wasPaused = ((before[0] | before[1]) & B::kPause) != 0;
    // Edges are taken for each side on its own: if side 0 holds pause and side 1 then presses it,
    // the joint state does not change but this still counts as a press. A release, by contrast,
    // needs both sides to have let go.
    const bool rose = ((now[0] & ~before[0]) | (now[1] & ~before[1])) & B::kPause;
    const auto esc = static_cast<size_t>(Key::Escape);
    in.held[esc] = pause;
    in.pressed[esc] = rose;
    in.released[esc] = !pause && wasPaused;
    return in;
}

void OnlineBattle::Poll(double now) {
    if (tally) return;
    step.Poll(now);
}

bool OnlineBattle::Ready(double now) {
    // After the tally the score scene no longer waits for the other side.
    if (tally) return true;
    if (step.Ready(now)) {
        // A frame can run again, so a waiting notice is taken off the field.
        Notice("");
        return true;
    }
    if (Over())
        Notice("THE MATCH ENDED: " + EndReason() + (headless ? "" : "\n\nPRESS ESC OR TAP"));
    else if (step.Waiting(now))
        Notice(step.WaitingText());
    return false;
}

uint16_t OnlineBattle::OwnControls() {
    // Tried on each call until the profile is there, then done once, so later changes to the
    // settings are not overwritten.
    if (!controlsSet)
        if (UserProfileModule* profile = Modules::Of(engine).userProfile.Get()) {
            // Before the battle's scene makes its joystick: the profile has loaded by now.
            profile->settingJoystickType = controls.joystickType;
            profile->settingJoystickSize = controls.joystickSize;
            profile->settingJoystickAppearance = controls.joystickAppearance;
            profile->settingVibrationInGame = controls.vibration;
            controlsSet = true;
        }
    uint16_t b = 0;
    if (const InputManager* manager = InputManager::Of(engine))
        if (const Joystick* stick = manager->scriptJoystick.Get()) {
            if (stick->statusUp) b |= B::kUp;
            if (stick->statusDown) b |= B::kDown;
            if (stick->statusLeft) b |= B::kLeft;
            if (stick->statusRight) b |= B::kRight;
            if (stick->statusFire) b |= B::kFire;
        }
    RunState& run = GameSession::Of(engine).run;
    // A press of the pause or continue button is one frame of the pause button held.
    if (run.onlinePauseAsked) b |= B::kPause;
    if (run.onlineLeaveAsked) b |= B::kLeave;
    // Cleared as soon as they are read, so one press lasts one frame and the next press makes a
    // new edge.
    run.onlinePauseAsked = run.onlineLeaveAsked = false;
    return b;
}

void OnlineBattle::Frame(InputState& input) {
    if (tally) return;
    // A copy, since input is overwritten below while the local quit, pointer and mouse state is
    // still needed.
    const InputState local = input;
    const std::array<uint16_t, 2> both = step.Advance(ButtonsOf(local) | OwnControls());
    input = FrameInput(both, last);
    // FrameInput starts from an empty state, so a request to close this window has to be carried
    // over by hand.
    input.quitRequested = local.quitRequested;
    // The fingers and the mouse reach this game's own controls (the stick, the buttons), which
    // only ask: what they ask is in the buttons of a later frame.
    input.pointers = local.pointers;
    input.mouseHeld = local.mouseHeld;
    input.mousePressed = local.mousePressed;
    input.mouseReleased = local.mouseReleased;
    RunState& run = GameSession::Of(engine).run;
    // Bits set now and not in the last frame, for each side. Going away is thus told for one
    // frame, at its start, while leaving is told for as long as either side's bit is set.
    const uint16_t rose = static_cast<uint16_t>((both[0] & ~last[0]) | (both[1] & ~last[1]));
    run.onlineAway = (rose & B::kAway) != 0;
    run.onlineLeave = ((both[0] | both[1]) & B::kLeave) != 0;
    last = both;
}

void OnlineBattle::Ran() {
    if (tally) return;
    // Comes before the scene test, so the frame that reaches the tally still hands over its hash
    // before the match is left.
    if (const auto* hash = BattleStateHash::Of(engine)) step.Ran(hash->Value());
    if (engine.ActiveScene() == "4_Score") {
        tally = true;
        step.Leave();
    }
}

bool OnlineBattle::Over() const { return tally || step.Over(); }

void OnlineBattle::Notice(const std::string& text) {
    // shown changes only once the label has been found and written, so a notice asked for before
    // the label exists is tried again on the next call.
    if (text == shown) return;
    GameObject* o = engine.Find(scenes::kLockstepNotice);
    auto* label = o ? o->GetComponent<UIText>() : nullptr;
    if (!label) return;
    // Over the field's first seconds the level's banner and goal stand where a notice goes.
    if (!text.empty())
        for (const char* name : {"StartLevelNumberText", "GoalText"})
            if (GameObject* hud = engine.Find(name)) hud->SetActive(false);
    std::string upper = text;
    // toupper is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127; hence the cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->text = upper;
    // Keeps the text as given and not in capitals, because the next call compares its own text
    // with it.
    shown = text;
}

nlohmann::ordered_json OnlineBattle::Report() const {
    const Lockstep::Stats& s = step.stats();
    nlohmann::ordered_json j;
    j["side"] = step.side();
    j["seed"] = seed;
    j["frames_run"] = s.framesRun;
    j["frames_waited"] = s.framesWaited;
    // 30 frames waited against 600 run gives 0.05. A battle that ran no frame reports 0, which
    // avoids a division by zero here and in the mean delay.
    j["waited_share"] = s.framesRun > 0 ? static_cast<double>(s.framesWaited) / static_cast<double>(s.framesRun) : 0.0;
    j["input_delay"] = {{"min", s.minDelay},
                        {"max", s.maxDelay},
                        {"mean", s.framesRun > 0 ? s.delaySum / static_cast<double>(s.framesRun) : 0.0}};
    j["round_trip_ms"] = s.roundTrip * 1000;
    j["hashes_sent"] = s.hashesSent;
    j["reached_tally"] = tally;
    j["notice"] = shown;  // what the field says: "", "WAITING FOR <nick>", the match's end
    // The reason is given only for a match that ended short of the tally.
    if (!tally && step.Ended()) j["ended"] = step.EndReason();
    return j;
}

}  // namespace iv::app
