// One JSON line per event on stdout (the journal keeps it when run by systemd). Never carries a
// secret: callers pass ids, nicks, codes and counts only.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace iv::server {

void LogEvent(std::string_view event, nlohmann::json fields = nlohmann::json::object());
// Tests silence the log of in-process servers.
void SetLogQuiet(bool quiet);

}  // namespace iv::server
