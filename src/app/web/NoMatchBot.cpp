#include "app/OnlineWindowBattle.h"

namespace iv::app {

// The page asks for no bot (it has no --autoplay), so it is spared the bot's code.
std::unique_ptr<MatchBot> MakeMatchBot(Engine&, int) { return nullptr; }

}  // namespace iv::app
