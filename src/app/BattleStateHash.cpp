#include "app/BattleStateHash.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "battle/ClassicBullet.h"
#include "battle/ClassicLevelText.h"
#include "battle/ClassicPlayerMove.h"
#include "enemies/ClassicNPCController.h"
#include "game/GameSession.h"

namespace iv::app {

namespace {
// Tags of the map's pieces: whatever bullets break or tanks cannot cross.
bool IsTile(std::string_view tag) {
    return tag == "Brick" || tag == "Armor" || tag == "Block_Gray" || tag == "Water" || tag == "Grass" || tag == "Ice";
}

int64_t Quantised(float v) { return std::llround(static_cast<double>(v) * 1000.0); }
}  // namespace

void BattleStateHash::Fold(int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;  // FNV-1a prime
    }
}

void BattleStateHash::FoldPosition(const GameObject& object) {
    const Vec3 p = object.Position();
    // A position no field holds (a broken run) still folds the same on every build.
    Fold(std::isfinite(p.x) && std::fabs(p.x) < 1e9f ? Quantised(p.x) : INT64_MIN);
    Fold(std::isfinite(p.y) && std::fabs(p.y) < 1e9f ? Quantised(p.y) : INT64_MIN);
}

void BattleStateHash::FixedStep(double) {
    ++steps;
    const GameSession& session = GameSession::Of(world);
    const BattleState& battle = session.battle;
    const RunState& run = session.run;
    Fold(steps);
    Fold(battle.bornNPC);
    Fold(battle.nowNPCOnTheMap);
    Fold(battle.KillsOfType(1));
    Fold(battle.KillsOfType(2));
    Fold(battle.KillsOfType(3));
    Fold(battle.KillsOfType(4));
    Fold(battle.playerScoreAtThisLevel);
    Fold(run.playerSessionScore);
    Fold(run.playerLife);
    Fold(battle.gameOver ? 1 : 0);
    Fold(battle.gameWin ? 1 : 0);
    int64_t tiles = 0;
    for (const auto& o : world.Objects()) {
        if (!o || !o->activeInHierarchy() || o->IsBeingDestroyed()) continue;
        const std::string_view tag = o->tag;
        if (tag == "Player") {
            Fold(1);
            FoldPosition(*o);
            const auto* move = o->GetComponent<ClassicPlayerMove>();
            Fold(move ? static_cast<int64_t>(move->currentDirection) : -1);
            Fold(run.playerClass);
        } else if (tag == "NPC") {
            Fold(2);
            FoldPosition(*o);
            if (const auto* npc = o->GetComponent<ClassicNPCController>()) {
                Fold(static_cast<int64_t>(npc->currentDirection));
                Fold(npc->classNPC);
                Fold(ClassicLevelText::EnemyType(npc->typeNPC));
            }
        } else if (IsTile(tag)) {
            // Most objects are tiles, and a tile is never a bullet (bullets carry their own tag),
            // so the tag is read before the components are searched: a step costs a fraction.
            ++tiles;
            FoldPosition(*o);
        } else if (const auto* bullet = o->GetComponent<ClassicBullet>()) {
            Fold(3);
            FoldPosition(*o);
            Fold(static_cast<int64_t>(bullet->shootDirection));
            Fold(bullet->bulletClass);
            Fold(bullet->shooter == "Player" ? 1 : 0);
        }
    }
    Fold(tiles);
}

std::string BattleStateHash::Text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace iv::app
