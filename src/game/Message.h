// Message: the request record a server would receive; filled and then dropped, since the game
// has no server exchange.
#pragma once

#include <string>

namespace iv {

class Engine;

struct Message {
    std::string requestType;
    std::string playerID;
    std::string registrationDate;
    std::string lastUpdate;
    std::string lastConnectionIP;
    std::string platform;
    std::string appVersion;
    int authorizationCount = 0;
    bool betatester = false;
    std::string nick;
    int purchaseAmount = 0;
    int maxOpenedLevel = 0;
    int score = 0;
    int hiScore = 0;
    std::string eventType;
    std::string eventMessage;
    std::string friendID;
    std::string stringForSearch;

    // A record with the profile's standard values (the profile found by the object name
    // "_UserProfile"), platform and version.
    static Message SetStandartValues(Engine& engine);
};

}  // namespace iv
