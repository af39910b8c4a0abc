// OnlineAutopilot: the unattended steps of an online run, for tests (--invite NICK,
// --accept-invitations): sign in with the profile's nick on the play server of the settings,
// become friends (the inviter searches and asks, the other accepts what comes), invite once the
// friend is online, accept the invitation, join the match and, once both are in, start the
// two-player battle. Bounded in time: a run whose match is not ready after --online-seconds of
// wall time gives up with a message and exit status 3.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/CommandLine.h"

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
    bool clientStarted = false, handedOver = false, failed = false, joined = false;
    int invitations = 0;
    std::string failure, step = "starting";
    std::set<std::string> answered;
};

}  // namespace iv::app
