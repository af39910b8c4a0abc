/*
 * Carries the lockstep's traffic over the play server's client: making the link joins the match,
 * and each Poll pumps the client once, then passes its match events on in their order, put into
 * the lockstep's own kinds.
 */
#include "app/PlayServerLink.h"

namespace iv::app {

PlayServerLink::PlayServerLink(PlayClient& client, uint32_t from) : client(client) { client.JoinMatch(from); }

void PlayServerLink::Poll(double, std::vector<LinkEvent>& out) {
    // The battle steps before the engine's own pump: take what the socket has now.
    client.Pump();
    // The member is reused from call to call and emptied first, so no event of an earlier Poll is
    // passed on twice.
    events.clear();
    client.TakeMatchEvents(events);
    for (const MatchEvent& e : events) {
        LinkEvent l;
        l.side = e.side;
        l.frame = e.frame;
        l.buttons = e.buttons;
        l.reason = e.reason;
        switch (e.kind) {
            case MatchEvent::Kind::Joined:
                l.kind = LinkEvent::Kind::Joined;
                l.frame = e.nextFrame;
                break;
            case MatchEvent::Kind::JoinRefused:
                l.kind = LinkEvent::Kind::Ended;
                l.reason = "the play server did not let this game join the match: " + e.reason;
                break;
            case MatchEvent::Kind::Ready:
            // The continue goes on to the next event and past the push below, so the lockstep
            // hears of neither kind.
            case MatchEvent::Kind::PeerJoined: continue;
            case MatchEvent::Kind::PeerLeft: l.kind = LinkEvent::Kind::PeerLeft; break;
            case MatchEvent::Kind::PeerBack: l.kind = LinkEvent::Kind::PeerBack; break;
            case MatchEvent::Kind::Input: l.kind = LinkEvent::Kind::Input; break;
            case MatchEvent::Kind::Ended: l.kind = LinkEvent::Kind::Ended; break;
            case MatchEvent::Kind::Reconnected: l.kind = LinkEvent::Kind::Reconnected; break;
            case MatchEvent::Kind::Pong: l.kind = LinkEvent::Kind::Pong; break;
        }
        out.push_back(std::move(l));
    }
}

}  // namespace iv::app
