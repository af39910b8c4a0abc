// Autoplay: a bot that drives the player's tank through the same keys a person presses. It reads
// only what is on the field (tanks, bullets, tiles, the eagle) and each frame, before the
// engine's frame, holds the direction and fire keys it chooses: it dodges enemy shots, fires
// along lanes that hold an enemy and never towards its own eagle or the bricks beside it, and
// otherwise guards the eagle: it takes the shortest path to a post between the eagle and the
// enemy that threatens it soonest, or to any place with a shot at that enemy, whichever is
// nearer. Shots that would reach the eagle are not dodged. A tool for soak tests and
// benchmarks, not part of the game.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"

namespace iv::app {

class Autoplay {
public:
    explicit Autoplay(Engine& engine) : world(engine) {}
    // Looks at the field and holds the keys for the coming frame.
    void Step();

private:
    enum class Cell : uint8_t { Free, Brick, Hard };
    static constexpr int kCells = 26;
    struct Seen {
        Vec2 at, velocity;
    };

    void LookAtTiles();
    Cell CellAt(int column, int row) const;
    Cell CellAtPoint(Vec2 p) const;
    // 0 blocked, else the cost of standing a tank centred on that whole-unit point.
    int NodeCost(int x, int y) const;
    // What a bullet fired from p towards d meets first: an enemy (true), or something else.
    // *hit names the enemy when there is one.
    bool LaneHitsEnemy(Vec2 p, int d, const std::vector<Seen>& enemies, bool* reachesEagle, const Seen** hit) const;
    // An enemy driving across the lane ahead will be there when a shot fired now arrives.
    bool WillCross(Vec2 me, int d, const std::vector<Seen>& enemies) const;
    std::optional<int> Dodge(Vec2 me, const std::vector<Seen>& shots) const;
    // The first step of the cheapest way to the goal or to a place with a shot at the target,
    // around enemies' lanes and shots' lines.
    std::optional<int> PathStep(Vec2 me, Vec2 goal, const Seen* target, const std::vector<Seen>& shots);
    // From the whole-unit point (x, y) a shot along a row or column would meet the target.
    bool ShotFrom(int x, int y, const Seen& target) const;
    bool Free(Vec2 me, int d) const;
    // Roughly how soon an enemy standing at e could fire into the eagle.
    float ThreatSeconds(Vec2 e) const;
    // Nothing stands between an enemy on the eagle's rows or column and the eagle.
    bool OpenLineToEagle(Vec2 e) const;
    // An enemy shot that nothing stops before the eagle (or its ring).
    bool ShotReachesEagle(const Seen& shot) const;
    const Seen* WorstThreat(const std::vector<Seen>& enemies) const;
    // Where to stand against the enemy that threatens the eagle soonest; sets postFacing.
    Vec2 ChoosePost(const std::vector<Seen>& enemies);
    void Hold(std::optional<int> direction, bool fire);

    Engine& world;
    std::array<Cell, kCells * kCells> cells{};
    int64_t tilesSeenFrame = -1000;
    int facing = 0;
    int postFacing = 0;  // last direction pressed: 0 up, 1 down, 2 left, 3 right
    Vec2 lastPosition;
    int stuckFrames = 0;
    int wanderFrames = 0;
    int wanderDirection = 0;
    bool dodging = false;
    int dodgeDirection = 0;
    float dodgeGoal = 0;
    std::array<bool, 5> held{};
    std::vector<Seen> danger;  // the enemies, for the path's costs
};

}  // namespace iv::app
