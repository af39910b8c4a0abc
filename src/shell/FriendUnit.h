// FriendUnit: a friend of the player as an online service would describe one. No service fills
// it in this game; the record is the shape the friend list is drawn from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace iv {

struct FriendUnit {
    std::string id;
    std::string nick;
    std::optional<std::string> connectionID;
    int32_t state = -1;
    bool online = false;
};

}  // namespace iv
