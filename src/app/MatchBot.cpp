/*
 * Puts an Autoplay for one player behind the MatchBot interface, so that a caller can own and step
 * it without seeing the Autoplay type.
 */
#include "app/Autoplay.h"
#include "app/OnlineWindowBattle.h"

namespace iv::app {

namespace {
class AutoplayBot final : public MatchBot {
public:
    AutoplayBot(Engine& engine, int player) : bot(engine, player) {}
    void Step() override { bot.Step(); }

private:
    Autoplay bot;
};
}  // namespace

std::unique_ptr<MatchBot> MakeMatchBot(Engine& engine, int player) {
    return std::make_unique<AutoplayBot>(engine, player);
}

}  // namespace iv::app
