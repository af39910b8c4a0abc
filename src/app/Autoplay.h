// Autoplay: a bot that drives the player's tank through the same keys a person presses. It reads
// only what is on the field (tanks and where they face, bullets, tiles, the eagle) and each
// frame, before the engine's frame, holds the direction and fire keys it chooses. A tool for
// soak tests and benchmarks, not part of the game.
//
// How it plays: the eagle is lost to shots down its column or along its bottom rows, so the bot
// keeps the column and kills first whatever could open fire on the eagle soonest. It fights from
// positions where a shot cannot miss it back unseen: square in an enemy's lane facing it (its
// shots then meet ours head on) or across the enemy's line of fire. It walks around the lanes of
// enemies facing it, steps out of shots it can still leave, meets head on the ones it can stop
// with its own, and takes the ones that would otherwise reach the eagle. It weighs every post
// by its way back to the eagle, so it does not hunt far behind walls; it meets enemies coming
// down beside the eagle on its bottom rows, and leads moving targets to where walls stop them.
//
// What it works out from the walls alone (where a tank fits, how far a shot flies from each
// place, the way home) is kept until the walls change; it maps the walls from the colliders'
// boxes in one pass rather than asking physics cell by cell. Its choices are the same either way.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace iv::app {

class Bots;

class Autoplay {
public:
    // The bot of player 1 or 2. Alone on the field it presses the arrows and Space; in a battle of
    // two each player's own keys (player 1 WASD and Space, player 2 the arrows and Enter).
    explicit Autoplay(Engine& engine, int player = 1) : world(engine), player(player) {}
    // Looks at the field and holds the keys for the coming frame.
    void Step();
    // Closes a full-screen ad the way a player does: a tap on its close button once the
    // countdown has run out (for a rewarded video, once the reward is earned). Given the input
    // of the coming frame after the frame's own events, so the tap counts in that frame.
    void AnswerFullScreenAd(InputState& input);

private:
    // What stops a tank and a shot in each half-unit cell; water stops tanks only.
    enum class Solid : uint8_t { Open, Brick, Hard, Water };
    static constexpr int kCells = 52;
    static constexpr int kNodes = 25 * 25;  // the whole-unit places a tank can stand on
    // Dijkstra's workspace, kept between frames: step costs are whole numbers, so the open
    // places wait in buckets by cost.
    struct Ways {
        std::vector<std::vector<int>> buckets;
        // What the tank's ways (dist, from) were last worked out from: the same again gives the
        // same ways, and the enemies often move without changing any of it.
        int start = -1;
        std::array<float, kNodes> stepBase{};
        std::array<int8_t, kNodes> exposed{};
    };
    struct Tank {
        Vec2 at, velocity;
        int facing = 1;              // 0 up, 1 down, 2 left, 3 right, as the picture shows it
        bool spawning = false;       // still appearing: shots pass through it
        float range = 0;             // how far its shots fly ahead
        std::vector<Vec2> course;    // where it is after each tenth of a unit driven on
        bool courseStopped = false;  // something stops it at the course's end
    };
    struct Shot {
        Vec2 at, velocity;
    };

    void Look(const GameObject& tank);
    void LookAtTiles();
    // The cells from the colliders' boxes; false when physics cannot give them as boxes.
    bool MapTiles();
    // The cells by asking physics cell by cell.
    void QueryTiles();
    void WayHome();
    // ShotRange from a whole-unit place, kept while the walls stay.
    float LaneRange(int x, int y, int d) const;
    Solid SolidAt(Vec2 p) const;
    bool TankFits(int x, int y) const;
    bool Occupied(int x, int y) const;
    // Fills stepBase for this frame.
    void PriceSteps();
    // A tank's body at p overlaps nothing solid.
    bool BodyFits(Vec2 p) const;
    void PlotCourse(Tank& t) const;
    // Where the enemy will be after so many seconds on its course.
    Vec2 Predict(const Tank& t, float seconds) const;

    // The enemy a shot of ours from p towards d would meet first, aimed ahead at moving ones.
    const Tank* OurShot(Vec2 p, int d) const;
    // Whether the other player's tank stands in the shot's way from p towards d.
    bool FriendInTheWay(Vec2 p, int d) const;
    // How far a shot from `from` towards d flies before something stops it.
    float ShotRange(Vec2 from, int d, bool* eagle) const;
    // For every whole-unit place, into `exposed`, once a frame: the facings (a bit for each) in
    // which a tank standing there could be hit by an enemy: all of them for an enemy that could
    // hit it, but the one square on against an enemy whose shots it would meet.
    void MarkExposed();
    // Whether a tank at the place of that index facing so could be hit.
    bool ExposedAt(int place, int facingThere) const {
        return (exposed[static_cast<size_t>(place)] >> facingThere) & 1;
    }
    // Seconds until the enemy could open fire on the eagle (0: it can now).
    float ThreatSeconds(const Tank& t) const;
    // From the whole-unit point (x, y), the direction of a sure shot at an enemy at `at` facing
    // itsFacing, or -1.
    int ShootingLane(int x, int y, Vec2 at, int itsFacing) const;

    // From (x, y) the tank's body stands in the enemy's line of fire on the eagle; the way to face.
    int BlockingFacing(int x, int y, const Tank& t) const;
    std::optional<int> Evade();
    // Where to go and which way to face there: the best place to shoot from, or the guard post.
    std::optional<int> Manoeuvre(bool* fire);
    void Hold(std::optional<int> direction, bool fire);

    // The keys this bot presses now: up, down, left, right, fire.
    const std::array<Key, 5>& Keys() const;

    friend class Bots;

    Engine& world;
    int player = 1;
    const std::array<Key, 5>* pressing = nullptr;  // the key set of the keys held
    std::array<Solid, kCells * kCells> cells{};
    int64_t tilesSeenFrame = -1000;
    uint64_t staticChangesSeen = 0;   // PhysicsWorld::StaticChanges() at the last look at the walls
    std::array<bool, kNodes> fits{};  // TankFits by place
    // Where a tank that does not fit can shoot its way on: bricks alone, away from the eagle's.
    std::array<bool, kNodes> shootThrough{};
    // The price of a step onto each place this frame but for the danger in the way it faces
    // there; -1 where no step goes.
    std::array<float, kNodes> stepBase{};
    mutable std::array<float, kNodes * 4> lanes{};  // LaneRange by place and way; < 0 not yet
    std::vector<float> homeDist;
    std::vector<float> dist;  // the way from the tank to every place, this frame
    std::vector<int> from;
    std::array<int8_t, kNodes> exposed{};  // MarkExposed's facings by place this frame
    Ways ways;
    std::vector<GameObject*> movers;  // Look's: the active objects with a body, in creation order
    std::vector<Tank> enemies;
    std::vector<Shot> shots;
    std::vector<Vec2> friends;                        // the other player's tank, in a battle of two
    std::unordered_map<std::string, int> lastFacing;  // by tank name
    // Look's: the enemies' facings in lastFacing before and after this frame's look, in movers'
    // order, and the frame it looked at.
    std::vector<int> facingsBefore, facingsNow;
    int64_t lookedFrame = -1;
    const Autoplay* twin = nullptr;  // the other player's bot, which looks first
    bool enemiesOfTwin = false;      // this frame's enemies are the twin's
    int64_t exposedFrame = -1;       // the frame MarkExposed last ran for
    Vec2 me;
    int facing = 0;
    bool shielded = false;
    float shotSpeed = 17;
    Vec2 lastPosition;
    bool moved = false;  // since the last frame
    bool dodgeFresh = false;
    int stuckFrames = 0;
    int wanderFrames = 0;
    int wanderDirection = 0;
    std::optional<int> dodge;  // a side step under way
    std::array<bool, 5> held{};
};

// The bots of a run: player 1's, and player 2's too when there are two.
class Bots {
public:
    // share: the second bot takes the enemies the first saw in the same frame (and chooses just
    // as it would have without them; false makes it look for itself, for the test that says so).
    Bots(Engine& engine, int count, bool share = true) : first(engine, 1) {
        if (count >= 2) {
            second.emplace(engine, 2);
            if (share) second->twin = &first;
        }
    }
    Bots(const Bots&) = delete;
    Bots& operator=(const Bots&) = delete;
    void Step() {
        first.Step();
        if (second) second->Step();
    }
    void AnswerFullScreenAd(InputState& input) { first.AnswerFullScreenAd(input); }

private:
    Autoplay first;
    std::optional<Autoplay> second;
};

}  // namespace iv::app
