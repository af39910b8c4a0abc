#include "battle/Lockstep.h"

#include <algorithm>
#include <cmath>

namespace iv {

Lockstep::Lockstep(MatchLink& link, int side, std::string peerNick)
    : link(&link), ownSide(side == 1 ? 1 : 0), nick(std::move(peerNick)) {}

void Lockstep::Poll(double now) {
    if (ended) return;
    arrived.clear();
    link->Poll(now, arrived);
    for (const LinkEvent& e : arrived) {
        Take(e, now);
        if (ended) return;
    }
    // Until our part of the log is back, what we would send may be what we sent before.
    if (joined && inputs[ownSide].size() >= ownLogExpected) TopUp(next - 1 + static_cast<uint32_t>(delay), 0);
    // One ping in flight; one that got no answer in five seconds is given up.
    if (pingSentAt >= 0 && now - pingSentAt > 5) pingSentAt = -1;
    if (pingSentAt < 0 && now - lastPing >= kPingEverySeconds) {
        link->SendPing();
        pingSentAt = lastPing = now;
    }
}

void Lockstep::Take(const LinkEvent& e, double now) {
    switch (e.kind) {
        case LinkEvent::Kind::Joined: {
            joined = true;
            auto& own = inputs[ownSide];
            const uint32_t relayHas = e.frame > 0 ? e.frame - 1 : 0;
            if (relayHas > own.size()) {
                // A game that starts again in a running match: the log brings our inputs too.
                ownLogExpected = relayHas;
            } else {
                // The connection went with inputs of ours on the way: send them again.
                for (uint32_t f = relayHas + 1; f <= own.size(); ++f) link->SendInput(f, own[f - 1]);
            }
            break;
        }
        case LinkEvent::Kind::Input: {
            if (e.side != 0 && e.side != 1) return End("the link sent an input of no side");
            auto& log = inputs[static_cast<size_t>(e.side)];
            if (e.frame <= log.size()) return;  // ours coming back, or sent again after a rejoin
            if (e.frame != log.size() + 1 || e.frame > kMaxFrames)
                return End("the link lost inputs: frame " + std::to_string(e.frame) + " came after frame " +
                           std::to_string(log.size()));
            // Both games drop the same unknown buttons, so they stay alike whatever a peer sends.
            log.push_back(e.buttons & LockstepButtons::kAll);
            if (e.side == ownSide) sent = static_cast<uint32_t>(log.size());
            break;
        }
        case LinkEvent::Kind::PeerLeft: peerAway = true; break;
        case LinkEvent::Kind::PeerBack: peerAway = false; break;
        case LinkEvent::Kind::Ended: End(e.reason.empty() ? "the match ended" : e.reason); break;
        case LinkEvent::Kind::Reconnected:
            // Until the relay answers, what we would send may already be there or not; the
            // answer says which (Joined), and the inputs we missed follow it.
            joined = false;
            pingSentAt = -1;
            link->Rejoin(KnownThrough());
            break;
        case LinkEvent::Kind::Pong:
            if (pingSentAt < 0) break;
            {
                const double sample = now - pingSentAt;
                pingSentAt = -1;
                if (srtt < 0) {
                    srtt = sample;
                    rttvar = sample / 2;
                } else {
                    rttvar = 0.75 * rttvar + 0.25 * std::fabs(srtt - sample);
                    srtt = 0.875 * srtt + 0.125 * sample;
                }
                figures.roundTrip = srtt;
            }
            break;
    }
}

void Lockstep::End(const std::string& reason) {
    if (ended) return;
    ended = true;
    endReason = reason;
}

void Lockstep::TopUp(uint32_t through, uint16_t buttons) {
    auto& own = inputs[ownSide];
    if (ended || own.size() < ownLogExpected) return;
    through = std::min(through, kMaxFrames);
    while (sent < through) {
        ++sent;
        own.push_back(buttons & LockstepButtons::kAll);
        link->SendInput(sent, own.back());
    }
}

bool Lockstep::HasNext() const {
    return joined && next <= kMaxFrames && inputs[0].size() >= next && inputs[1].size() >= next;
}

bool Lockstep::Ready(double now) {
    if (HasNext()) return true;
    if (!waitedThisFrame && !ended) {
        waitedThisFrame = true;
        blockedSince = now;
        ++figures.framesWaited;
    }
    return false;
}

bool Lockstep::Waiting(double now) const {
    return !ended && blockedSince >= 0 && now - blockedSince >= kWaitingAfterSeconds;
}

bool Lockstep::CatchingUp() const { return inputs[1 - ownSide].size() > next + 2 * static_cast<uint32_t>(kMaxDelay); }

uint32_t Lockstep::KnownThrough() const { return static_cast<uint32_t>(std::min(inputs[0].size(), inputs[1].size())); }

void Lockstep::Adapt() {
    // Each side's input must cross to the other within the two delays together, so each side
    // covers one crossing: about its own round trip to the relay, plus a frame of slack.
    int wanted = kMinDelay;
    // (A round trip is measured in loop turns, a frame each: to the nearest frame.)
    if (srtt >= 0) wanted = static_cast<int>(std::lround((srtt + 2 * rttvar) / kFrameSeconds)) + 1;
    // Frames that still wait (a far peer, loss) ask for more than the round trip says.
    if (waitedThisFrame) {
        ++windowWaits;
        framesSinceWait = 0;
    } else {
        ++framesSinceWait;
    }
    if (figures.framesRun - windowStart >= 60) {
        if (windowWaits >= 3) extraDelay = std::min(extraDelay + 1, kMaxDelay - kMinDelay);
        windowStart = figures.framesRun;
        windowWaits = 0;
    }
    if (framesSinceWait >= 600 && extraDelay > 0) {
        --extraDelay;
        framesSinceWait = 0;
    }
    wanted = std::clamp(wanted + extraDelay, kMinDelay, kMaxDelay);
    // One frame at a time: a step down sends nothing for a frame, a step up two inputs at once.
    if (wanted > delay) ++delay;
    if (wanted < delay) --delay;
}

std::array<uint16_t, 2> Lockstep::Advance(uint16_t local) {
    Adapt();
    TopUp(next + static_cast<uint32_t>(delay), local);
    const std::array<uint16_t, 2> both{inputs[0][next - 1], inputs[1][next - 1]};
    ++figures.framesRun;
    figures.delaySum += delay;
    figures.minDelay = figures.framesRun == 1 ? delay : std::min(figures.minDelay, delay);
    figures.maxDelay = std::max(figures.maxDelay, delay);
    waitedThisFrame = false;
    blockedSince = -1;
    ++next;
    return both;
}

void Lockstep::Ran(uint64_t stateHash) {
    const uint32_t frame = next - 1;
    if (ended || frame == 0 || frame % kHashEvery != 0) return;
    link->SendHash(frame, stateHash);
    ++figures.hashesSent;
}

void Lockstep::Leave() {
    if (ended) return;
    link->Leave();
    End("you left the match");
}

}  // namespace iv
