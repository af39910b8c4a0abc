#include "scenes/BonusTemplates.h"

#include <cctype>

#include "bonuses/ClassicBonus.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"

namespace iv::scenes {

namespace {
// Drawn over tanks, bullets and grass, under explosions and labels.
constexpr int kBonusSortingOrder = 5;
// A tank must drive well onto the picture, not graze its corner.
constexpr float kTriggerSize = 1.5f;

// "Bonus_Star" -> "bonus_star"; "Bonus_Live" shows the picture "bonus_life".
std::string PictureOf(const std::string& templateName) {
    std::string kind = templateName.substr(templateName.find('_') + 1);
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (kind == "live") kind = "life";
    return "bonus_" + kind;
}

void BuildBonus(GameObject& root, const std::string& picture) {
    root.tag = "Bonus";
    root.layer = LayerIndex(root.engine(), "Bonus");
    root.AddComponent<BoxCollider2D>(Vec2{kTriggerSize, kTriggerSize}, Vec2{0, 0}, true);
    AddSprite(root, picture, kBonusSortingOrder);
    // On two thirds of the time, off one third, three times a second: it catches the eye
    // without hiding where it lies.
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "blink";
    controller->AddState("blink", {picture, picture, ""}, 9, true);
    root.AddComponent<Animator>().controller = controller;
    root.AddComponent<ClassicBonus>().scoreLabel500 = "ScoreLabel500";
}
}  // namespace

void RegisterBonusTemplates(Engine& engine) {
    for (const char* name : kBonusTemplates) {
        const std::string picture = PictureOf(name);
        engine.RegisterTemplate(name, [picture](GameObject& o) { BuildBonus(o, picture); });
    }
}

std::vector<std::string> BonusTable() {
    std::vector<std::string> table(std::begin(kBonusTemplates), std::end(kBonusTemplates));
    table.push_back("Bonus_Star");    // stage 3 on: the enemies come stronger, upgrades more often
    table.push_back("Bonus_Shield");  // stage 4 on
    return table;
}

}  // namespace iv::scenes
