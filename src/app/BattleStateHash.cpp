#include "app/BattleStateHash.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "battle/ClassicBullet.h"
#include "battle/ClassicLevelText.h"
#include "battle/ClassicPlayerMove.h"
#include "enemies/ClassicNPCController.h"
#include "game/GameSession.h"
#include "game/Tags.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace iv::app {

namespace {
// Tags of the map's pieces: whatever bullets break or tanks cannot cross.
bool IsTile(std::string_view tag) { return IsOneOf(tag, kTileTags); }

int64_t Quantised(float v) { return std::llround(static_cast<double>(v) * 1000.0); }
// A position no field holds (a broken run) still folds the same on every build.
int64_t Coordinate(float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? Quantised(v) : INT64_MIN; }

// A 64-bit finaliser (splitmix64's): every bit of the input moves about half the output's bits,
// so a sum of mixes tells one set of places from another.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

void BattleStateHash::FoldInto(uint64_t& into, int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        into ^= (bits >> (8 * i)) & 0xffu;
        into *= 1099511628211ull;  // FNV-1a prime
    }
}

void BattleStateHash::Fold(int64_t value) {
    FoldInto(hash, value);
    if (battleFolds) FoldInto(battleHash, value);
}

void BattleStateHash::StartBattle() {
    battleFolds = true;
    battleHash = kBasis;
    battleSteps = 0;
}

void BattleStateHash::FoldPosition(const GameObject& object) {
    const Vec3 p = object.Position();
    Fold(Coordinate(p.x));
    Fold(Coordinate(p.y));
}

uint64_t BattleStateHash::TileMix(const GameObject& tile) {
    const Vec3 p = tile.Position();
    return Mix(Mix(static_cast<uint64_t>(Coordinate(p.x))) ^ static_cast<uint64_t>(Coordinate(p.y)));
}

void BattleStateHash::PickMovers() {
    movers.clear();
    const auto add = [this](const GameObject& o) {
        if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
        const Tag kind = TagOf(o.tag);
        if (kind == Tag::Player) {
            movers.push_back({&o, Kind::Player, o.GetComponent<ClassicPlayerMove>()});
        } else if (kind == Tag::NPC) {
            movers.push_back({&o, Kind::NPC, o.GetComponent<ClassicNPCController>()});
        } else if (kind == Tag::Bullet) {
            if (const auto* bullet = o.GetComponent<ClassicBullet>()) movers.push_back({&o, Kind::Bullet, bullet});
        }
    };
    if (const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>()) {
        // Tanks and bullets move, so each has a body: the few bodies are searched, in the order
        // of the objects, not the field.
        for (const Rigidbody2D* body : physics->Bodies()) add(body->gameObject());
        std::sort(movers.begin(), movers.end(),
                  [](const Mover& a, const Mover& b) { return a.object->ListIndex() < b.object->ListIndex(); });
        movers.erase(std::unique(movers.begin(), movers.end(),
                                 [](const Mover& a, const Mover& b) { return a.object == b.object; }),
                     movers.end());
    } else {
        for (const auto& o : world.Objects())
            if (o && !IsTile(o->tag)) add(*o);
    }
    pickedAt = world.LayoutEpoch();
}

void BattleStateHash::PickTiles() {
    tiles.clear();
    tileDigest = 0;
    for (const auto& o : world.Objects()) {
        if (!o || !o->activeInHierarchy() || o->IsBeingDestroyed() || !IsTile(o->tag)) continue;
        tiles.push_back({o.get(), o->PoseVersion(), TileMix(*o)});
        tileDigest += tiles.back().mix;
    }
    tilesPickedAt = world.LayoutEpoch();
}

bool BattleStateHash::TilesMayHaveChanged() {
    const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
    // Without a physics world, whenever the layout moved on.
    if (!physics) return world.LayoutEpoch() != tilesPickedAt;
    bool changed = tilesPickedAt == UINT64_MAX || physics->StaticChanges() != staticChangesSeen;
    staticChangesSeen = physics->StaticChanges();
    // A tile marked for removal leaves the digest in the very step, while its collider stays
    // to the end of the frame.
    if (world.Marks() != marksSeen) {
        marksSeen = world.Marks();
        for (const ObjectRef& ref : world.MarkedObjects())
            if (const GameObject* o = ref.Get(); o && IsTile(o->tag)) changed = true;
    }
    return changed;
}

void BattleStateHash::FixedStep(double) {
    ++steps;
    if (world.LayoutEpoch() != pickedAt) PickMovers();
    // A tile is a collider without a body: one made, removed, switched on or off, rebuilt or
    // moved changes the physics world's static colliders, and only then are the tiles picked
    // again. Walking the field's objects each time a shot came or went was most of this cost.
    if (TilesMayHaveChanged()) {
        PickTiles();
    } else if (!world.GetSystem<PhysicsWorld>()) {
        for (Tile& t : tiles) {
            if (t.object->PoseVersion() == t.poseVersion) continue;
            tileDigest -= t.mix;
            t.mix = TileMix(*t.object);
            t.poseVersion = t.object->PoseVersion();
            tileDigest += t.mix;
        }
    }
    const GameSession& session = GameSession::Of(world);
    const BattleState& battle = session.battle;
    const RunState& run = session.run;
    FoldInto(hash, steps);
    if (battleFolds) FoldInto(battleHash, ++battleSteps);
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
    const bool twoPlayers = battle.numberOfPlayers == 2;
    if (twoPlayers) {
        // The second player's record, and each player's points (a battle of one folds as before).
        Fold(run.player2Life);
        Fold(run.player2Class);
        Fold(run.player2SessionScore);
        Fold(battle.scoreOfPlayer[1]);
        Fold(battle.scoreOfPlayer[2]);
    }
    for (const Mover& m : movers) {
        switch (m.kind) {
            case Kind::Player: {
                Fold(1);
                FoldPosition(*m.object);
                const auto* move = static_cast<const ClassicPlayerMove*>(m.part);
                Fold(move ? static_cast<int64_t>(move->currentDirection) : -1);
                if (twoPlayers) {
                    Fold(move ? move->player : 0);
                    Fold(run.Class(move ? move->player : 1));
                    Fold(move && move->stunned ? 1 : 0);
                } else {
                    Fold(run.playerClass);
                }
                break;
            }
            case Kind::NPC: {
                Fold(2);
                FoldPosition(*m.object);
                if (const auto* npc = static_cast<const ClassicNPCController*>(m.part)) {
                    Fold(static_cast<int64_t>(npc->currentDirection));
                    Fold(npc->classNPC);
                    Fold(static_cast<int>(npc->typeNPC));
                }
                break;
            }
            case Kind::Bullet: {
                const auto* bullet = static_cast<const ClassicBullet*>(m.part);
                Fold(3);
                FoldPosition(*m.object);
                Fold(static_cast<int64_t>(bullet->shootDirection));
                Fold(bullet->bulletClass);
                Fold(bullet->shooter == Shooter::Player ? 1 : 0);
                if (twoPlayers) Fold(bullet->shooter == Shooter::Player ? bullet->player : 0);
                break;
            }
        }
    }
    Fold(static_cast<int64_t>(tiles.size()));
    Fold(static_cast<int64_t>(tileDigest));
}

namespace {
std::string HexText(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}
}  // namespace

std::string BattleStateHash::Text() const { return HexText(hash); }
std::string BattleStateHash::BattleText() const { return HexText(battleHash); }

}  // namespace iv::app
