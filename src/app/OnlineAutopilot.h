// OnlineAutopilot: the unattended steps of an online run, for tests (--invite NICK,
// --accept-invitations): sign in with the profile's nick on the play server of the settings,
// become friends (the inviter searches and asks, the other accepts what comes), invite once the
// friend is online, accept the invitation; the match that starts is the run's to play (the
// battle's own engine joins it). Bounded in time: a run that has no match after --online-seconds
// of wall time gives up with a message and exit status 3.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "game/PlayClient.h"

namespace iv {
class Engine;
}

namespace iv::app {

class OnlineAutopilot {
public:
    OnlineAutopilot(Engine& engine, const Options& options);
    // Once a frame, before the engine's frame.
    void Step();
    // Gave up: the run ends with exit status 3.
    bool Failed() const { return failed; }
    const std::string& Failure() const { return failure; }
    // For the JSON line: the steps reached and the match (never the account's secret).
    nlohmann::ordered_json Report() const;

private:
    void Inviter();
    void Accepter();

    Engine& engine;
    Options options;
    double started = 0, lastSearch = -100, lastInvite = -100;
    bool clientStarted = false, handedOver = false, failed = false;
    std::optional<iv::OnlineMatch> match;  // the match handed over to the battle
    int invitations = 0;
    std::string failure, step = "starting";
    std::set<std::string> answered;
};

}  // namespace iv::app
