#include "bonuses/ClassicBonusGenerator.h"

#include <algorithm>

#include "game/BattleEvents.h"

namespace iv {

void ClassicBonusGenerator::Awake() {
    IronvaleOnline::Awake();
    BattleEvents::Of(engine()).carrierHit.Connect(*this, [this](const CarrierHit&) { GenerateBonus(); });
}

int ClassicBonusGenerator::LastEntryForStage(int stage) {
    if (stage <= 2) return 7;
    if (stage == 3) return 8;
    return 9;
}

void ClassicBonusGenerator::GenerateBonus() {
    // Every one, not just the first: two carriers hit in one step would otherwise leave the
    // first new bonus (not yet removed) found in place of the second.
    for (GameObject* old : engine().FindGameObjectsWithTag("Bonus")) engine().Destroy(*old);
    if (bonuses.empty()) return;
    const int last = std::min(LastEntryForStage(Run().currentStage), static_cast<int>(bonuses.size()) - 1);
    const int k = engine().random().draw(0, last);
    const int x = engine().random().draw(-11, 11);
    const int y = engine().random().draw(-24, -2);
    engine().Instantiate(bonuses[static_cast<size_t>(k)], Vec3{static_cast<float>(x), static_cast<float>(y), 0});
}

}  // namespace iv
