// Two lockstep sides over the in-memory relay, on a clock the test moves: each side "plays" a
// frame every 1/60 s when it can, with its own made-up input, and folds both inputs of every
// frame it runs into a state. The relay checks what the play server checks (each side's frames
// from 1 without a gap, the hashes), so a side that skipped or repeated a frame ends the match.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "battle/Lockstep.h"
#include "battle/LockstepMemoryLink.h"

namespace iv::test {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

// One game: runs frames when the lockstep lets it, and keeps what it ran.
struct Side {
    Side(MatchLink& link, int side, uint64_t salt = 0)
        : step(std::make_unique<Lockstep>(link, side, side ? "A" : "B")) {
        this->side = side;
        this->salt = salt;
    }
    int side;
    uint64_t salt;  // added to the state from frame `diverge` on: a game that went apart
    uint32_t diverge = 0;
    std::unique_ptr<Lockstep> step;
    uint64_t state = 1469598103934665603ull;
    std::vector<std::array<uint16_t, 2>> ran;
    int64_t waitedShown = 0;  // turns on which the screen said WAITING

    uint16_t Local(uint32_t frame) const {
        // A different pattern per side, changing every few frames, the pause bit never.
        return static_cast<uint16_t>(((frame / 7) * (side ? 5u : 3u) + frame / 13) & 0x1f);
    }
    // One frame's turn; true when a frame ran.
    bool Turn(double now) {
        if (!step) return false;  // the game is gone
        step->Poll(now);
        if (!step->Ready(now)) {
            if (step->Waiting(now)) ++waitedShown;
            return false;
        }
        const uint32_t frame = step->NextFrame();
        auto both = step->Advance(Local(frame));
        ran.push_back(both);
        state = Mix(Mix(state, both[0]), both[1]);
        if (diverge && frame >= diverge) state = Mix(state, salt);
        step->Ran(state);
        return true;
    }
};

struct Match {
    explicit Match(uint64_t seed = 1) : relay(seed), a(relay.Link(0), 0), b(relay.Link(1), 1) {}
    MemoryMatch relay;
    Side a, b;
    double now = 0;
    // Turns of 1/60 s for `seconds`, or until each side ran `frames`.
    void Play(double seconds, uint32_t frames = UINT32_MAX) {
        const int turns = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < turns; ++i) {
            now += 1.0 / 60;
            if (a.ran.size() < frames) a.Turn(now);
            if (b.ran.size() < frames) b.Turn(now);
            if (a.ran.size() >= frames && b.ran.size() >= frames) return;
        }
    }
};

void ExpectSameGame(const Side& a, const Side& b) {
    const size_t n = std::min(a.ran.size(), b.ran.size());
    ASSERT_GT(n, 0u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a.ran[i], b.ran[i]) << "frame " << i + 1;
}

struct LinkCase {
    const char* name;
    double delay, jitter;  // one way, each side's connection
    int minDelay, maxDelay;
    size_t minFrames;  // of 1800 in the minute: a link slower than 8 frames each way waits
    bool steady;       // a link within the delays never waits half a second
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LockstepOverLinks : public ::testing::TestWithParam<LinkCase> {};

// Whatever the link, both games run the same frames on the same inputs, the relay never sees a
// gap, and the input delay follows the round trip within 2-8 frames.
TEST_P(LockstepOverLinks, BothSidesRunTheSameFramesWithADelayFromTheRoundTrip) {
    const LinkCase c = GetParam();
    Match m(7);
    for (int s = 0; s < 2; ++s) m.relay.SetDelay(s, c.delay, c.jitter);
    m.Play(60, 1800);
    ASSERT_FALSE(m.relay.Over()) << m.relay.EndReason();
    ASSERT_GE(m.a.ran.size(), c.minFrames);
    ASSERT_GE(m.b.ran.size(), c.minFrames);
    ExpectSameGame(m.a, m.b);
    // Each side sent its first frame's input to the relay, and every one after once.
    EXPECT_GE(m.relay.Frames(0), m.a.ran.size());
    EXPECT_GE(m.relay.Frames(1), m.b.ran.size());
    for (const Side* s : {&m.a, &m.b}) {
        EXPECT_GE(s->step->Delay(), c.minDelay) << s->side;
        EXPECT_LE(s->step->Delay(), c.maxDelay) << s->side;
        EXPECT_GE(s->step->stats().hashesSent, static_cast<int64_t>(c.minFrames / 60) - 1);
        if (c.steady) {
            EXPECT_EQ(s->waitedShown, 0) << "a steady link never shows WAITING";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LockstepOverLinks,
                         ::testing::Values(LinkCase{"Loopback", 0, 0, 2, 2, 1800, true},
                                           LinkCase{"Near", 0.02, 0.005, 3, 5, 1800, true},
                                           LinkCase{"Far", 0.05, 0.02, 5, 8, 1800, true},
                                           LinkCase{"Farther", 0.15, 0.03, 8, 8, 1200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lockstep, TheDelayGrowsWhenTheLinkSlowsAndShrinksWhenItRecovers) {
    Match m(3);
    m.Play(10);
    EXPECT_EQ(m.a.step->Delay(), 2);
    for (int s = 0; s < 2; ++s) m.relay.SetDelay(s, 0.06);
    m.Play(10);
    const int slow = m.a.step->Delay();
    EXPECT_GE(slow, 5);
    EXPECT_LE(slow, 8);
    for (int s = 0; s < 2; ++s) m.relay.SetDelay(s, 0);
    m.Play(30);
    EXPECT_LT(m.a.step->Delay(), slow);
    EXPECT_LE(m.a.step->Delay(), 3);
    EXPECT_EQ(m.a.step->stats().minDelay, 2);
    EXPECT_GE(m.a.step->stats().maxDelay, slow);
    ASSERT_FALSE(m.relay.Over()) << m.relay.EndReason();
    ExpectSameGame(m.a, m.b);
}

// A stall holds side 1's messages: side 0 runs the frames it has, then stands; after half a
// second the screen says whom it waits for, and both go on alike once the link is back.
TEST(Lockstep, AStallShowsWaitingAfterHalfASecondAndBothGoOnAlike) {
    Match m(5);
    m.Play(5);
    const size_t before = m.a.ran.size();
    m.relay.Stall(1, m.now + 2);
    m.Play(0.4);
    EXPECT_LE(m.a.ran.size(), before + 8) << "frames ran on inputs that had not come";
    EXPECT_FALSE(m.a.step->Waiting(m.now));
    m.Play(0.3);
    EXPECT_TRUE(m.a.step->Waiting(m.now));
    EXPECT_EQ(m.a.step->WaitingText(), "WAITING FOR B");
    m.Play(3);
    EXPECT_FALSE(m.a.step->Waiting(m.now));
    EXPECT_GT(m.a.ran.size(), before + 60);
    // A frame that waits counts once, however long it waits.
    EXPECT_GE(m.a.step->stats().framesWaited, 1);
    EXPECT_LE(m.a.step->stats().framesWaited, 10);
    ASSERT_FALSE(m.relay.Over()) << m.relay.EndReason();
    ExpectSameGame(m.a, m.b);
}

// A game that went apart is caught at the next hash: the match ends for both with the frame
// named, and neither runs on past the inputs it already had.
TEST(Lockstep, AHashMismatchEndsTheMatchForBothWithTheReason) {
    Match m(9);
    m.b.diverge = 100;
    m.b.salt = 77;
    m.Play(10);
    for (const Side* s : {&m.a, &m.b}) {
        EXPECT_TRUE(s->step->Over()) << s->side;
        EXPECT_EQ(s->step->EndReason(), "the two games went apart: their state hashes differ at frame 120");
        EXPECT_LT(s->ran.size(), 120u + 2 * Lockstep::kMaxDelay + 1);
    }
    ExpectSameGame(m.a, m.b);
}

// A game that crashed comes back as a new one: it joins from the start of the log, runs the
// frames it missed at once and then plays on with the other, who waited for it.
TEST(Lockstep, AGameThatRejoinsRunsTheLogAndReachesTheSameState) {
    Match m(11);
    for (int s = 0; s < 2; ++s) m.relay.SetDelay(s, 0.01, 0.004);
    m.Play(10);
    m.relay.Drop(1, m.now);
    m.b.step.reset();
    m.Play(3);  // side 0 waits for side 1
    EXPECT_TRUE(m.a.step->PeerAway());
    EXPECT_TRUE(m.a.step->Waiting(m.now));
    const size_t aRan = m.a.ran.size();

    Side again(m.relay.Rejoin(1, 0, m.now), 1);
    bool caughtUp = false;
    for (int i = 0; i < 600 && !caughtUp; ++i) {
        m.now += 1.0 / 60;
        // A rejoining game runs its backlog as fast as it can: many frames a turn.
        for (int k = 0; k < 200 && again.Turn(m.now) && again.step->CatchingUp(); ++k) {
        }
        m.a.Turn(m.now);
        caughtUp = again.ran.size() > aRan + 120;
    }
    ASSERT_TRUE(caughtUp);
    EXPECT_FALSE(m.a.step->PeerAway());
    m.b = std::move(again);
    m.Play(10);
    ASSERT_FALSE(m.relay.Over()) << m.relay.EndReason();
    ExpectSameGame(m.a, m.b);
    EXPECT_GT(m.a.ran.size(), aRan + 500);
}

// A connection that drops while the game lives on joins again from where both sides are known;
// what it sent while gone is sent again and the relay still sees every frame once.
TEST(Lockstep, AConnectionThatDropsResumesWithoutAGap) {
    Match m(13);
    m.Play(5);
    m.relay.Drop(0, m.now);
    m.Play(2);  // side 0 sends into nothing; side 1 waits
    m.relay.Reconnect(0);
    m.Play(10);
    ASSERT_FALSE(m.relay.Over()) << m.relay.EndReason();
    ExpectSameGame(m.a, m.b);
    EXPECT_GT(m.b.ran.size(), 800u);
}

TEST(Lockstep, APeerThatDoesNotComeBackInTimeEndsTheMatch) {
    Match m(15);
    m.Play(3);
    m.relay.Drop(1, m.now);
    m.Play(MemoryMatch::kRejoinSeconds + 1);
    EXPECT_TRUE(m.a.step->Over());
    EXPECT_EQ(m.a.step->EndReason(), "the other player did not come back in time");
}

// What a peer's link may bring that no honest relay sends: the match ends with a message
// rather than running on a guess.
struct FakeLink final : MatchLink {
    std::vector<LinkEvent> queued;
    void SendInput(uint32_t, uint16_t) override {}
    void SendHash(uint32_t, uint64_t) override {}
    void SendPing() override {}
    void Leave() override {}
    void Rejoin(uint32_t) override {}
    void Poll(double, std::vector<LinkEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
};

TEST(Lockstep, InputsOutOfOrderEndTheMatchAndUnknownButtonsAreDropped) {
    struct Case {
        std::vector<std::pair<int, uint32_t>> inputs;  // side, frame
        bool ends;
    };
    const Case cases[] = {
        {{{1, 1}, {1, 2}, {1, 3}}, false},
        {{{1, 1}, {1, 1}, {1, 2}}, false},  // sent again after a rejoin
        {{{1, 2}}, true},
        {{{1, 1}, {1, 3}}, true},
        {{{2, 1}}, true},
        {{{-1, 1}}, true},
    };
    for (const Case& c : cases) {
        FakeLink link;
        Lockstep step(link, 0, "B");
        link.queued.push_back({LinkEvent::Kind::Joined, 0, 1, 0, {}});
        for (auto [side, frame] : c.inputs) link.queued.push_back({LinkEvent::Kind::Input, side, frame, 0xffff, {}});
        step.Poll(0);
        EXPECT_EQ(step.Ended(), c.ends) << c.inputs.size() << " inputs, first frame " << c.inputs[0].second;
        if (!c.ends) {
            ASSERT_TRUE(step.Ready(0));
            EXPECT_EQ(step.Advance(0)[1], LockstepButtons::kAll);
        }
    }
}

}  // namespace
}  // namespace iv::test
