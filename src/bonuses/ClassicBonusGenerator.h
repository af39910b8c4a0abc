// ClassicBonusGenerator: drops the bonus of a hit carrier at a random place of the field; there
// is never more than one bonus lying on the field.
#pragma once

#include <string>
#include <vector>

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicBonusGenerator : public IronvaleOnline {
public:
    // Bonus templates to draw from (scene data, at least 10): the first 8 from stage 1, the 9th
    // from stage 3, the 10th from stage 4.
    std::vector<std::string> bonuses;

    void Awake() override;
    // Replaces any bonus on the field by a new one drawn for the current stage.
    void GenerateBonus();
    // The last entry of the table a stage may draw (0-based).
    static int LastEntryForStage(int stage);
};

}  // namespace iv
