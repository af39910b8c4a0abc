// PlayServerLink: the lockstep's link over the play server's match channel (PlayClient). It
// joins the match when made, hands the channel's events to the lockstep in their order, and
// measures the round trip with pings on the match's own connection.
#pragma once

#include <vector>

#include "battle/Lockstep.h"
#include "game/PlayClient.h"

namespace iv::app {

class PlayServerLink final : public MatchLink {
public:
    // from: the last frame of both sides this game has (0 for a game that starts the battle
    // now, whether the match is new or running).
    explicit PlayServerLink(PlayClient& client, uint32_t from = 0);

    void SendInput(uint32_t frame, uint16_t buttons) override { client.SendInput(frame, buttons); }
    void SendHash(uint32_t frame, uint64_t hash) override { client.SendStateHash(frame, hash); }
    void SendPing() override { client.PingMatch(); }
    void Leave() override { client.LeaveMatch(); }
    void Rejoin(uint32_t from) override { client.JoinMatch(from); }
    void Poll(double now, std::vector<LinkEvent>& out) override;

private:
    PlayClient& client;
    std::vector<MatchEvent> events;
};

}  // namespace iv::app
