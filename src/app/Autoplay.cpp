#include "app/Autoplay.h"

#include <cmath>
#include <queue>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace iv::app {

namespace {
constexpr Vec2 kStep[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space};
constexpr float kTankHalf = 0.95f;
constexpr float kDodgeRange = 7;  // a shot this far off is dodged
constexpr int kKeptRows = 21;     // tile rows from here down keep their bricks

int Round(float v) { return static_cast<int>(std::lround(v)); }
float Apart(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The eagle and its brick ring, with a margin: the bot never shoots into them.
bool NearEagle(Vec2 p) { return p.x > -2.3f && p.x < 2.3f && p.y < -22.75f; }

Vec2 VelocityOf(const GameObject& o) {
    auto* body = o.GetComponent<Rigidbody2D>();
    return body ? body->Velocity() : Vec2{};
}
}  // namespace


// ---- What the field looks like ---------------------------------------------------------------

void Autoplay::LookAtTiles() {
    auto* physics = world.GetSystem<PhysicsWorld>();
    if (!physics) return;
    const QueryFilter filter = QueryFilter::SolidOnly(physics->LayerMask("Tile", "Water", "Gerb"));
    std::vector<Collider2D*> found;
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            Cell cell = Cell::Free;
            physics->OverlapBox({-12.5f + static_cast<float>(c), -0.5f - static_cast<float>(r)}, {0.8f, 0.8f}, 0, filter,
                                found);
            for (Collider2D* hit : found) cell = hit->gameObject().tag == "Brick" && cell == Cell::Free ? Cell::Brick : Cell::Hard;
            // The bricks on the eagle's rows shield it from the sides: the bot leaves them standing.
            if (cell == Cell::Brick && r >= kKeptRows) cell = Cell::Hard;
            cells[static_cast<size_t>(r * kCells + c)] = cell;
        }
    tilesSeenFrame = world.FrameCount();
}

Autoplay::Cell Autoplay::CellAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= kCells || row >= kCells) return Cell::Hard;
    return cells[static_cast<size_t>(row * kCells + column)];
}

Autoplay::Cell Autoplay::CellAtPoint(Vec2 p) const {
    return CellAt(static_cast<int>(std::floor(p.x + 13)), static_cast<int>(std::floor(-p.y)));
}

int Autoplay::NodeCost(int x, int y) const {
    if (x < -12 || x > 12 || y < -25 || y > -1) return 0;
    int cost = 1;
    for (int c : {x + 12, x + 13})
        for (int r : {-y - 1, -y}) {
            const Cell cell = CellAt(c, r);
            if (cell == Cell::Hard) return 0;
            if (cell == Cell::Brick) cost = 15;  // round a brick rather than shoot through it
        }
    return cost;
}

bool Autoplay::Free(Vec2 me, int d) const {
    const int x = Round(me.x + kStep[d].x), y = Round(me.y + kStep[d].y);
    if (NodeCost(x, y) != 1) return false;  // brick stops a tank as well as armour does
    for (const Seen& e : danger)
        if (std::fabs(e.at.x - static_cast<float>(x)) < 1.9f && std::fabs(e.at.y - static_cast<float>(y)) < 1.9f) return false;
    return true;
}

bool Autoplay::LaneHitsEnemy(Vec2 p, int d, const std::vector<Seen>& enemies, bool* reachesEagle,
                             const Seen** hit) const {
    *reachesEagle = false;
    const Vec2 step = kStep[d], side{step.y, step.x};
    for (float s = 1.0f; s < 30; s += 0.25f) {
        const Vec2 q{p.x + step.x * s, p.y + step.y * s};
        if (q.x < -13 || q.x > 13 || q.y > 0 || q.y < -26) return false;
        for (const Seen& e : enemies)
            if (std::fabs(q.x - e.at.x) < kTankHalf + 0.05f && std::fabs(q.y - e.at.y) < kTankHalf + 0.05f) {
                if (hit) *hit = &e;
                return true;
            }
        if (NearEagle(q)) {
            *reachesEagle = true;
            return false;
        }
        for (float o : {-0.12f, 0.12f})
            if (CellAtPoint({q.x + side.x * o, q.y + side.y * o}) == Cell::Hard) return false;
    }
    return false;
}

// ---- Choices ---------------------------------------------------------------------------------

bool Autoplay::WillCross(Vec2 me, int d, const std::vector<Seen>& enemies) const {
    const Vec2 step = kStep[d];
    for (const Seen& e : enemies) {
        const float ahead = (e.at.x - me.x) * step.x + (e.at.y - me.y) * step.y;
        if (ahead < 2) continue;
        // Across the lane, and how fast it closes on it.
        const float across = step.x != 0 ? e.at.y - me.y : e.at.x - me.x;
        const float closing = -(step.x != 0 ? e.velocity.y : e.velocity.x) * (across > 0 ? 1 : -1);
        if (closing < 1) continue;
        const float enter = (std::fabs(across) - 1.0f) / closing, leave = (std::fabs(across) + 1.0f) / closing;
        const float flight = (ahead - 1) / 17.0f;
        if (flight > enter && flight < leave) {
            bool eagle = false;
            LaneHitsEnemy(me, d, {}, &eagle, nullptr);
            // Nothing hard in the way up to the crossing, and no eagle beyond.
            bool clear = !eagle;
            for (float s = 1; s < ahead && clear; s += 0.5f)
                clear = CellAtPoint({me.x + step.x * s, me.y + step.y * s}) != Cell::Hard;
            if (clear) return true;
        }
    }
    return false;
}

std::optional<int> Autoplay::Dodge(Vec2 me, const std::vector<Seen>& shots) const {
    const Seen* worst = nullptr;
    float soonest = 1e9f, offset = 0;
    for (const Seen& s : shots) {
        const float speed = std::hypot(s.velocity.x, s.velocity.y);
        if (speed < 1) continue;
        const Vec2 along{s.velocity.x / speed, s.velocity.y / speed};
        const Vec2 r{me.x - s.at.x, me.y - s.at.y};
        const float ahead = r.x * along.x + r.y * along.y;
        const float across = std::fabs(along.y) > 0.5f ? r.x : r.y;  // off the shot's line, signed
        if (ahead < -0.5f || ahead > kDodgeRange || std::fabs(across) > 1.25f) continue;
        if (ShotReachesEagle(s)) continue;  // stepping aside would let it through: stand and take it
        if (ahead / speed < soonest) soonest = ahead / speed, worst = &s, offset = across;
    }
    if (!worst) return std::nullopt;

    const bool vertical = std::fabs(worst->velocity.y) > std::fabs(worst->velocity.x);
    const int plus = vertical ? 3 : 0, minus = vertical ? 2 : 1;
    const int away = offset >= 0 ? plus : minus;
    if (Free(me, away)) return away;
    if (std::fabs(offset) < 0.6f && Free(me, away == plus ? minus : plus)) return away == plus ? minus : plus;
    return std::nullopt;
}

std::optional<int> Autoplay::PathStep(Vec2 me, Vec2 goalAt, const Seen* target, const std::vector<Seen>& shots) {
    const int sx = Round(me.x), sy = Round(me.y), tx = Round(goalAt.x), ty = Round(goalAt.y);
    const int laneCost = 3;
    auto index = [](int x, int y) { return (y + 25) * 25 + (x + 12); };
    if (NodeCost(sx, sy) == 0) return std::nullopt;
    std::vector<int> dist(625, 1 << 30), from(625, -1);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<size_t>(index(sx, sy))] = 0;
    open.push({0, index(sx, sy)});
    int goal = -1;
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[static_cast<size_t>(i)]) continue;
        const int x = i % 25 - 12, y = i / 25 - 25;
        if ((x == tx && y == ty) || (target && ShotFrom(x, y, *target))) {
            goal = i;
            break;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = x + static_cast<int>(kStep[k].x), ny = y + static_cast<int>(kStep[k].y);
            int cost = NodeCost(nx, ny);
            if (cost == 0) continue;
            // Keep out of the enemies' lanes on the way and away from where they come in.
            for (const Seen& e : danger)
                if (std::fabs(static_cast<float>(nx) - e.at.x) < 1.1f || std::fabs(static_cast<float>(ny) - e.at.y) < 1.1f) cost += laneCost;
            for (const Seen& b : shots) {
                const bool vertical = std::fabs(b.velocity.y) > std::fabs(b.velocity.x);
                const float across = vertical ? static_cast<float>(nx) - b.at.x : static_cast<float>(ny) - b.at.y;
                const float ahead = vertical ? (static_cast<float>(ny) - b.at.y) * (b.velocity.y > 0 ? 1 : -1)
                                             : (static_cast<float>(nx) - b.at.x) * (b.velocity.x > 0 ? 1 : -1);
                if (std::fabs(across) < 1.2f && ahead > -1.2f) cost += 40;
            }
            const int j = index(nx, ny);
            if (d + cost < dist[static_cast<size_t>(j)]) {
                dist[static_cast<size_t>(j)] = d + cost;
                from[static_cast<size_t>(j)] = i;
                open.push({d + cost, j});
            }
        }
    }
    if (goal < 0 || goal == index(sx, sy)) return std::nullopt;
    int step = goal;
    while (from[static_cast<size_t>(step)] != index(sx, sy)) step = from[static_cast<size_t>(step)];
    const int x = step % 25 - 12, y = step / 25 - 25;
    if (x > sx) return 3;
    if (x < sx) return 2;
    return y > sy ? 0 : 1;
}

bool Autoplay::ShotFrom(int x, int y, const Seen& target) const {
    const int ex = Round(target.at.x), ey = Round(target.at.y);
    int d = -1;
    if (x == ex && std::abs(y - ey) >= 2) d = ey > y ? 0 : 1;
    if (y == ey && std::abs(x - ex) >= 2) d = ex > x ? 3 : 2;
    if (d < 0) return false;
    bool eagle = false;
    return LaneHitsEnemy({static_cast<float>(x), static_cast<float>(y)}, d, {Seen{{static_cast<float>(ex), static_cast<float>(ey)}, {}}},
                         &eagle, nullptr);
}

bool Autoplay::ShotReachesEagle(const Seen& shot) const {
    const float speed = std::hypot(shot.velocity.x, shot.velocity.y);
    if (speed < 1) return false;
    const Vec2 along{shot.velocity.x / speed, shot.velocity.y / speed};
    for (float s = 0; s < 30; s += 0.25f) {
        const Vec2 q{shot.at.x + along.x * s, shot.at.y + along.y * s};
        if (q.x < -13 || q.x > 13 || q.y > 0 || q.y < -26) return false;
        if (std::fabs(q.x) < 1.2f && q.y < -23.8f) return true;  // a shot at the ring is worth a dodge
        if (CellAtPoint(q) == Cell::Hard) return false;
    }
    return false;
}

bool Autoplay::OpenLineToEagle(Vec2 e) const {
    const bool column = std::fabs(e.x) < 1.2f, row = std::fabs(e.y + 25) < 1.2f;
    if (!column && !row) return false;
    const Vec2 step = column ? Vec2{0, -1} : Vec2{e.x > 0 ? -1.0f : 1.0f, 0};
    for (float s = 1.25f; s < 30; s += 0.25f) {
        const Vec2 q{e.x + step.x * s, e.y + step.y * s};
        if (std::fabs(q.x) < 1.2f && q.y < -23.8f) return true;
        if (q.y < -26 || CellAtPoint(q) != Cell::Free) return false;
    }
    return false;
}

float Autoplay::ThreatSeconds(Vec2 e) const {
    if (OpenLineToEagle(e)) return 0.05f;  // one shot from the end
    const float ax = std::fabs(e.x);
    if (e.y < -21.5f && ax > 2.5f) return 0.1f * ax;            // on the eagle's rows, beside the ring
    if (ax < 2.5f) return 0.5f + 0.3f * (e.y + 22) / 3.8f;      // above the eagle or its ring
    const float toBand = std::min(std::max(0.0f, ax - 1), std::max(0.0f, e.y + 22));
    return 1 + toBand / 3.8f;
}

const Autoplay::Seen* Autoplay::WorstThreat(const std::vector<Seen>& enemies) const {
    const Seen* worst = nullptr;
    float soonest = 1e9f;
    for (const Seen& e : enemies)
        if (const float t = ThreatSeconds(e.at); t < soonest) soonest = t, worst = &e;
    return worst;
}

Vec2 Autoplay::ChoosePost(const std::vector<Seen>& enemies) {
    const Seen* worst = WorstThreat(enemies);
    postFacing = 0;
    // Home: above the ring, shielding the eagle's column, with clear lanes across the field
    // on the row just above the bottom bricks.
    const Vec2 home{0, -21};
    if (!worst) return home;
    const float ex = worst->at.x, ey = worst->at.y;
    const float side = ex > 0 ? 1.0f : -1.0f;
    if (std::fabs(ex) < 2.5f) return {static_cast<float>(Round(ex)), -21};  // under it, shielding the ring
    if (ey > -21.5f) {
        if (ey < -12) postFacing = side > 0 ? 3 : 2;  // it comes down across the home lanes
        return home;
    }
    if (std::fabs(ex) < 7) {
        postFacing = 1;  // too close to get between it and the ring: from above
        return {static_cast<float>(Round(ex)), -21};
    }
    postFacing = side > 0 ? 3 : 2;
    // On the eagle's own row beside the ring: whatever comes along the bottom rows meets us there.
    return {4 * side, -25};
}

void Autoplay::Hold(std::optional<int> direction, bool fire) {
    if (direction) facing = *direction;
    for (int k = 0; k < 5; ++k) {
        const bool want = k == 4 ? fire : (direction && *direction == k);
        if (want == held[static_cast<size_t>(k)]) continue;
        held[static_cast<size_t>(k)] = want;
        if (want)
            world.input().PressKey(kKeys[k]);
        else
            world.input().ReleaseKey(kKeys[k]);
    }
}

void Autoplay::Step() {
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        Hold(std::nullopt, false);
        return;
    }
    if (world.FrameCount() - tilesSeenFrame >= 10) LookAtTiles();
    const Vec2 me{player->Position().x, player->Position().y};

    std::vector<Seen> enemies, shots;
    for (GameObject* o : world.FindGameObjectsWithTag("NPC")) enemies.push_back({{o->Position().x, o->Position().y}, VelocityOf(*o)});
    for (const auto& o : world.Objects())
        if (o && o->activeInHierarchy() && o->name.rfind("Bullet_", 0) == 0 && o->name != "Bullet_" + player->name)
            shots.push_back({{o->Position().x, o->Position().y}, VelocityOf(*o)});

    danger = enemies;
    bool eagleAhead = false;
    const bool enemyAhead = LaneHitsEnemy(me, facing, enemies, &eagleAhead, nullptr);
    // A dodge goes on to the next whole unit: turning back earlier would snap the tank onto the
    // shot's line again.
    if (dodging) {
        const bool horizontal = dodgeDirection >= 2;
        const float along = horizontal ? me.x : me.y;
        const bool there = (dodgeDirection == 0 || dodgeDirection == 3) ? along >= dodgeGoal - 0.05f : along <= dodgeGoal + 0.05f;
        if (!there && Apart(me, lastPosition) > 0.001f) {
            lastPosition = me;
            Hold(dodgeDirection, enemyAhead && !eagleAhead);
            return;
        }
        dodging = false;
    }
    if (auto away = Dodge(me, shots)) {
        dodging = true;
        dodgeDirection = *away;
        const float along = dodgeDirection >= 2 ? me.x : me.y;
        dodgeGoal = (dodgeDirection == 0 || dodgeDirection == 3) ? std::floor(along + 0.05f) + 1 : std::ceil(along - 0.05f) - 1;
        lastPosition = Vec2{me.x + 1, me.y};  // counts as moving on the first frame
        Hold(away, enemyAhead && !eagleAhead);
        return;
    }
    // An enemy in a lane: turn to it, then stand and fire. Shots meet head on only when the two
    // tanks share the lane exactly, so an enemy a little off the line coming this way is met by a
    // step onto its line or out of its way.
    const Vec2 post = ChoosePost(enemies);
    const Seen* worst = WorstThreat(enemies);
    const bool urgent = worst && ThreatSeconds(worst->at) < 1.5f;
    for (int d : {facing, 0, 1, 2, 3}) {
        bool eagle = false;
        const Seen* e = nullptr;
        if (!LaneHitsEnemy(me, d, enemies, &eagle, &e)) continue;
        // With the eagle under fire, other enemies are only shot in passing.
        if (urgent && e != worst && d != facing) continue;
        const bool vertical = d < 2;
        const float offset = vertical ? e->at.x - me.x : e->at.y - me.y;
        // Facing this way: driving along the lane towards us (a standing tank may face anywhere).
        const float towards = vertical ? e->velocity.y * (me.y - e->at.y) : e->velocity.x * (me.x - e->at.x);
        const bool comingThisWay = towards > 0 || (std::fabs(e->velocity.x) + std::fabs(e->velocity.y) < 0.1f);
        if (std::fabs(offset) > 0.35f && comingThisWay) {
            const int onto = vertical ? (offset > 0 ? 3 : 2) : (offset > 0 ? 0 : 1);
            const int off = vertical ? (offset > 0 ? 2 : 3) : (offset > 0 ? 1 : 0);
            if (std::fabs(offset) < 0.6f && Free(me, onto)) {
                Hold(onto, d == facing);
                return;
            }
            if (Free(me, off)) {
                Hold(off, false);
                return;
            }
        }
        if (d == facing)
            Hold(std::nullopt, true);
        else
            Hold(d, false);
        return;
    }
    if (enemies.empty()) {
        Hold(std::nullopt, false);
        return;
    }
    const bool lead = WillCross(me, facing, enemies) && !eagleAhead;
    std::optional<int> direction;
    if (Round(me.x) != Round(post.x) || Round(me.y) != Round(post.y)) direction = PathStep(me, post, worst, shots);
    else if (facing != postFacing) direction = postFacing;  // one frame's press turns the tank
    const bool moved = Apart(me, lastPosition) > 0.01f;
    lastPosition = me;
    stuckFrames = direction && !moved ? stuckFrames + 1 : 0;
    if (stuckFrames > 90) {
        wanderFrames = 30;
        wanderDirection = (facing + 2 + static_cast<int>(world.FrameCount() % 2)) % 4;
        stuckFrames = 0;
    }
    if (wanderFrames > 0) {
        --wanderFrames;
        direction = wanderDirection;
    }
    // Shoot the brick in the way, never towards the eagle.
    const int d = direction.value_or(facing);
    const Vec2 front{me.x + kStep[d].x * 1.5f, me.y + kStep[d].y * 1.5f};
    bool toEagle = false;
    LaneHitsEnemy(me, d, enemies, &toEagle, nullptr);
    const bool brickAhead = CellAtPoint(front) == Cell::Brick ||
                            CellAtPoint({front.x + kStep[d].y * 0.6f, front.y + kStep[d].x * 0.6f}) == Cell::Brick ||
                            CellAtPoint({front.x - kStep[d].y * 0.6f, front.y - kStep[d].x * 0.6f}) == Cell::Brick;
    Hold(direction, lead || ((brickAhead || stuckFrames > 20) && !toEagle && !NearEagle(front)));
}

}  // namespace iv::app
