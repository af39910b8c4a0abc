// Play-server clients pumped together until a condition holds, for tests that talk to a real
// server: nothing answers before a client is pumped.
#pragma once

#include <unistd.h>

#include <functional>
#include <initializer_list>

#include "game/PlayClient.h"

namespace iv::test {

// False when the condition did not hold within the time.
inline bool PumpUntil(std::initializer_list<PlayClient*> clients, const std::function<bool()>& done, double seconds) {
    const double end = PlayClient::Now() + seconds;
    while (PlayClient::Now() < end) {
        for (PlayClient* c : clients) c->Pump();
        if (done()) return true;
        usleep(2000);
    }
    return false;
}

}  // namespace iv::test
