// Lockstep: two games that run the same battle from the same seed stay the same by running each
// frame only on both players' inputs of that frame. Each side sends its own input a few frames
// ahead (the input delay, 2-8 frames, from the round trip it measures); a frame whose other
// input has not come waits, and after half a second of waiting the screen says so. Every 60
// frames each side sends its state hash; the relay compares them and ends the match for both
// when they differ. A side that dropped joins again from the relay's log and runs the frames it
// missed as fast as it can.
//
// The transport is a MatchLink: the play server's match channel, or MemoryMatch (tests), which
// adds delay, jitter and stalls. Nothing here waits: the caller polls once a loop turn and runs
// a frame when Ready() says so.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iv {

// The buttons one side sends for one frame.
namespace LockstepButtons {
constexpr uint16_t kUp = 1 << 0;
constexpr uint16_t kDown = 1 << 1;
constexpr uint16_t kLeft = 1 << 2;
constexpr uint16_t kRight = 1 << 3;
constexpr uint16_t kFire = 1 << 4;
constexpr uint16_t kPause = 1 << 5;  // held; a pause toggles where it goes down
constexpr uint16_t kAway = 1 << 6;   // the app went away: a running battle pauses, a paused one stays
constexpr uint16_t kLeave = 1 << 7;  // the level is abandoned: both games go to the tally
constexpr uint16_t kAll = (1 << 8) - 1;
}  // namespace LockstepButtons

struct LinkEvent {
    enum class Kind {
        Joined,    // the relay took us in; frame: the next frame of ours it expects (1 when fresh)
        Input,     // side's buttons of frame
        PeerLeft,  // the other player's connection went; they have the rejoin time to come back
        PeerBack,  // ... and came back
        Ended,     // the match is over for both; reason says why
        Pong,      // the answer to SendPing
        // Our own connection came back after a drop: the lockstep asks to join again (Rejoin)
        // from the last frame of both sides it has.
        Reconnected,
    };
    Kind kind = Kind::Input;
    int side = 0;
    uint32_t frame = 0;
    uint16_t buttons = 0;
    std::string reason;
};

class MatchLink {
public:
    virtual ~MatchLink() = default;
    virtual void SendInput(uint32_t frame, uint16_t buttons) = 0;
    virtual void SendHash(uint32_t frame, uint64_t hash) = 0;
    virtual void SendPing() = 0;
    // Leaves the match (the other side gets its end).
    virtual void Leave() = 0;
    // Joins again after a Reconnected: the relay answers Joined and sends both sides' inputs
    // after `from`.
    virtual void Rejoin(uint32_t from) = 0;
    // What arrived by now, in order.
    virtual void Poll(double now, std::vector<LinkEvent>& out) = 0;
};

class Lockstep {
public:
    static constexpr int kMinDelay = 2;
    static constexpr int kMaxDelay = 8;
    static constexpr double kFrameSeconds = 1.0 / 60;
    static constexpr double kWaitingAfterSeconds = 0.5;
    static constexpr uint32_t kHashEvery = 60;
    static constexpr double kPingEverySeconds = 0.5;
    // An hour a side, as the relay keeps.
    static constexpr uint32_t kMaxFrames = 216000;

    struct Stats {
        int64_t framesRun = 0;
        int64_t framesWaited = 0;  // frames that could not run when they were due
        int minDelay = 0, maxDelay = 0;
        double delaySum = 0;  // over the frames run: the mean is delaySum / framesRun
        int64_t hashesSent = 0;
        double roundTrip = 0;  // the smoothed round trip, seconds
    };

    Lockstep(MatchLink& link, int side, std::string peerNick);

    int side() const { return ownSide; }
    // Takes in what the link brought; pings now and then. Call once a loop turn.
    void Poll(double now);
    // Whether the next frame has both inputs. When not, the frame counts as one that waited and
    // the waiting clock runs from the first time it was asked.
    bool Ready(double now);
    // Runs the next frame's bookkeeping: sends `local` as this side's input for the frame the
    // input delay puts it at, and returns both sides' buttons of the frame (index = side).
    // Only after Ready() said yes.
    std::array<uint16_t, 2> Advance(uint16_t local);
    // After the frame ran: its state hash goes out every kHashEvery frames.
    void Ran(uint64_t stateHash);

    // Both inputs of the next frame are here. After the match ended the frames it still has
    // inputs for run on: the other game ran them too, up to the tally it left at.
    bool HasNext() const;
    // The match ended and no frame is left to run.
    bool Over() const { return ended && !HasNext(); }
    uint32_t NextFrame() const { return next; }
    int Delay() const { return delay; }
    // The other side's frames are here well beyond ours: a rejoin running the frames it missed.
    bool CatchingUp() const;
    // The frame has waited long enough for the screen to say so.
    bool Waiting(double now) const;
    std::string WaitingText() const { return "WAITING FOR " + nick; }
    bool PeerAway() const { return peerAway; }
    bool Ended() const { return ended; }
    const std::string& EndReason() const { return endReason; }
    const Stats& stats() const { return figures; }
    // The last frame of both sides this game has: where a rejoin asks the log to start.
    uint32_t KnownThrough() const;
    // Leaves the match: at the tally, or when the player closes the game.
    void Leave();

private:
    void Take(const LinkEvent& e, double now);
    void End(const std::string& reason);
    void TopUp(uint32_t through, uint16_t buttons);
    void Adapt();

    MatchLink* link;
    int ownSide;
    std::string nick;
    std::array<std::vector<uint16_t>, 2> inputs;  // [side][frame - 1]
    uint32_t next = 1;                            // the frame to run next
    uint32_t sent = 0;                            // our frames sent (or found in the log)
    uint32_t ownLogExpected = 0;                  // a rejoin: our frames the log still brings
    bool joined = false;
    int delay = kMinDelay;
    int extraDelay = 0;  // frames above what the round trip asks, while frames still wait
    bool waitedThisFrame = false;
    double blockedSince = -1;
    bool peerAway = false;
    bool ended = false;
    std::string endReason;
    double lastPing = -1e9;
    double pingSentAt = -1;
    double srtt = -1, rttvar = 0;
    int64_t windowStart = 0;
    int64_t windowWaits = 0;
    int64_t framesSinceWait = 0;
    std::vector<LinkEvent> arrived;
    Stats figures;
};

}  // namespace iv
