#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "game/GameSession.h"
#include "game/Layers.h"
#include "game/Tags.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Services.h"

namespace iv::app {

namespace {
constexpr Vec2 kStep[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
constexpr std::array<Key, 5> kKeys = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space};
// A battle of two: each player's own keys.
constexpr std::array<Key, 5> kPlayer1Keys = {Key::W, Key::S, Key::A, Key::D, Key::Space};
constexpr std::array<Key, 5> kPlayer2Keys = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter};
constexpr float kHalf = 0.95f;      // half a tank
constexpr float kShotHalf = 0.15f;  // half a bullet
constexpr float kReach = kHalf + kShotHalf;
// A shot that only grazes the other player's tank still stuns it: keep a wide berth.
constexpr float kFriendReach = kReach + 0.3f;
constexpr float kSquare = 0.3f;  // lanes this close: the two tanks' shots meet head on
constexpr int kNodes = 25 * 25;
// The cells the planner maps, as physics is asked about them: a box over the middle of each
// one, and one over each quarter of a brick's cell (an area query shrinks its box by 1e-4).
constexpr float kCellHalf = 0.8f * 0.5f - 1e-4f;
constexpr float kQuarterHalf = 0.3f * 0.5f - 1e-4f;
constexpr float kEnemySpeed = 3.8f;
constexpr float kCourseSeconds = 2;  // how far ahead each enemy's course is walked every frame
// Path costs are in units driven; a second of an enemy's way to the eagle weighs this much.
constexpr float kCostPerThreatSecond = 5;
constexpr float kGuardSeconds = 12;  // enemies further off than this are left to come
// A post that would take long to come back from to the eagle costs this much by the unit of
// the way home beyond the first few: enemies slip past a bot hunting behind walls up the field.
constexpr float kHomePerUnit = 0.5f, kHomeFree = 3;
constexpr int kGuardX = 0, kGuardY = -22;  // over the eagle's bricks, gun up its column
// Below this an enemy beside the eagle is met on the eagle's bottom rows before it gets there.
constexpr float kHeadOffBelow = -15;

int Round(float v) { return static_cast<int>(std::lround(v)); }
int Opposite(int d) { return d ^ 1; }
float Along(Vec2 v, int d) { return v.x * kStep[d].x + v.y * kStep[d].y; }
float Across(Vec2 v, int d) { return d < 2 ? v.x : v.y; }
int Index(int x, int y) { return (y + 25) * 25 + (x + 12); }
// Whether (x, y) is one of the tank's whole-unit places, that is, has a slot in the tables.
bool InTable(int x, int y) { return x >= -12 && x <= 12 && y >= -25 && y <= -1; }
int NodeX(int i) { return i % 25 - 12; }
int NodeY(int i) { return i / 25 - 25; }

// The eagle and the bricks around it: whatever a shot reaches there hurts the eagle.
bool EagleZone(Vec2 p) { return std::fabs(p.x) < 2 + kShotHalf && p.y < -23 + kShotHalf && p.y > -26; }

int DirectionOf(Vec2 v) {
    if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? 3 : 2;
    return v.y > 0 ? 0 : 1;
}

// The places next to each place, up, down, left and right; -1 off the table.
struct Neighbours {
    std::array<std::array<int16_t, 4>, kNodes> of{};
    Neighbours() {
        for (int i = 0; i < kNodes; ++i)
            for (int k = 0; k < 4; ++k) {
                const int nx = NodeX(i) + static_cast<int>(kStep[k].x), ny = NodeY(i) + static_cast<int>(kStep[k].y);
                of[static_cast<size_t>(i)][static_cast<size_t>(k)] =
                    static_cast<int16_t>(InTable(nx, ny) ? Index(nx, ny) : -1);
            }
    }
};
const Neighbours kNeighbours;

// Dijkstra over the tank's whole-unit places from start; stepCost(j, k) prices the step onto
// place j in direction k (a whole number, at most maxStep), or is negative where the tank cannot
// go. Places come out cheapest first and, at one cost, lowest index first, as from a binary heap
// of (cost, index): so the ways chosen between equal ones are those a heap would choose.
template <class StepCost>
void ShortestWays(int start, StepCost stepCost, int maxStep, std::vector<float>& dist, std::vector<int>& from,
                  std::vector<std::vector<int>>& buckets) {
    dist.assign(kNodes, std::numeric_limits<float>::max());
    from.assign(kNodes, -1);
    const size_t ring = static_cast<size_t>(maxStep) + 1;
    if (buckets.size() < ring) buckets.resize(ring);
    for (auto& b : buckets) b.clear();
    dist[static_cast<size_t>(start)] = 0;
    buckets[0].push_back(start);
    size_t waiting = 1;
    for (int cost = 0; waiting > 0; ++cost) {
        std::vector<int>& here = buckets[static_cast<size_t>(cost) % ring];
        if (here.empty()) continue;
        std::sort(here.begin(), here.end());
        // Steps cost at least 1, so nothing joins this bucket while it is worked through.
        for (size_t n = 0; n < here.size(); ++n) {
            const int i = here[n];
            --waiting;
            if (static_cast<float>(cost) > dist[static_cast<size_t>(i)]) continue;
            const auto& next = kNeighbours.of[static_cast<size_t>(i)];
            for (int k = 0; k < 4; ++k) {
                const int j = next[static_cast<size_t>(k)];
                if (j < 0) continue;
                const float step = stepCost(j, k);
                if (step < 0) continue;
                const float reach = static_cast<float>(cost) + step;
                if (reach < dist[static_cast<size_t>(j)]) {
                    dist[static_cast<size_t>(j)] = reach;
                    from[static_cast<size_t>(j)] = i;
                    buckets[static_cast<size_t>(reach) % ring].push_back(j);
                    ++waiting;
                }
            }
        }
        here.clear();
    }
}

Vec2 VelocityOf(const GameObject& o) {
    auto* body = o.GetComponent<Rigidbody2D>();
    return body ? body->Velocity() : Vec2{};
}
}  // namespace

// ---- What the field looks like ---------------------------------------------------------------

void Autoplay::LookAtTiles() {
    if (!world.GetSystem<PhysicsWorld>()) return;
    const auto before = cells;
    cells.fill(Solid::Open);
    if (!MapTiles()) QueryTiles();
    tilesSeenFrame = world.FrameCount();
    if (cells == before && !homeDist.empty()) return;
    // The walls changed: what was worked out from them goes.
    for (int i = 0; i < kNodes; ++i) {
        const int x = NodeX(i), y = NodeY(i);
        bool fit = true;
        for (int a = 2 * x + 24; a <= 2 * x + 27 && fit; ++a)
            for (int b = -2 * y - 2; b <= -2 * y + 1; ++b)
                if (cells[static_cast<size_t>(b * kCells + a)] != Solid::Open) fit = false;
        fits[static_cast<size_t>(i)] = fit;
        // Bricks can be shot through on the way, never the ones around the eagle.
        bool hard = false;
        for (int a = 2 * x + 24; a <= 2 * x + 27; ++a)
            for (int b = -2 * y - 2; b <= -2 * y + 1; ++b)
                hard |= cells[static_cast<size_t>(b * kCells + a)] != Solid::Open &&
                        cells[static_cast<size_t>(b * kCells + a)] != Solid::Brick;
        shootThrough[static_cast<size_t>(i)] = !fit && !hard && y >= -21;
    }
    lanes.fill(-1);
    WayHome();
}

namespace {
// The cell or quarter of a cell around centre that an area query with a box of half size h
// asks about meets the box b: the shapes share area.
bool Meets(const PhysicsWorld::ColliderBox& b, Vec2 centre, float h) {
    return b.min.x < centre.x + h && b.max.x > centre.x + -h && b.min.y < centre.y + h && b.max.y > centre.y + -h;
}
}  // namespace

bool Autoplay::MapTiles() {
    auto* physics = world.GetSystem<PhysicsWorld>();
    std::vector<PhysicsWorld::ColliderBox> boxes;
    if (!physics->ColliderBoxes(
            QueryFilter::SolidOnly(MaskOf(physics->Layers(), {Layer::Tile, Layer::Water, Layer::Gerb})), boxes))
        return false;
    // What meets each cell: anything, water, anything else hard; and each of its quarters.
    enum : uint8_t { kAny = 1, kWater = 2, kHard = 4 };
    std::array<uint8_t, 26 * 26> met{};
    std::array<uint8_t, 26 * 26> quarters{};
    for (const auto& b : boxes) {
        const Tag tag = TagOf(b.collider->gameObject().tag);
        const uint8_t kind = tag == Tag::Water ? kWater : tag == Tag::Brick ? 0 : kHard;
        const int c0 = std::max(0, static_cast<int>(std::floor(b.min.x + 12.5f)) - 1);
        const int c1 = std::min(25, static_cast<int>(std::floor(b.max.x + 12.5f)) + 1);
        const int r0 = std::max(0, static_cast<int>(std::floor(-b.max.y - 0.5f)) - 1);
        const int r1 = std::min(25, static_cast<int>(std::floor(-b.min.y - 0.5f)) + 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const Vec2 centre{-12.5f + static_cast<float>(c), -0.5f - static_cast<float>(r)};
                if (!Meets(b, centre, kCellHalf)) continue;
                met[static_cast<size_t>(r * 26 + c)] |= kAny | kind;
                for (int q = 0; q < 4; ++q) {
                    const Vec2 at{centre.x + (q % 2 ? 0.25f : -0.25f), centre.y + (q < 2 ? 0.25f : -0.25f)};
                    if (Meets(b, at, kQuarterHalf)) quarters[static_cast<size_t>(r * 26 + c)] |= 1 << q;
                }
            }
    }
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 26; ++c) {
            const uint8_t m = met[static_cast<size_t>(r * 26 + c)];
            if (!m) continue;
            const Solid tile = m & kHard ? Solid::Hard : m & kWater ? Solid::Water : Solid::Brick;
            const Vec2 centre{-12.5f + static_cast<float>(c), -0.5f - static_cast<float>(r)};
            for (int q = 0; q < 4; ++q) {
                const bool gone = tile == Solid::Brick && !(quarters[static_cast<size_t>(r * 26 + c)] & (1 << q));
                const Vec2 at{centre.x + (q % 2 ? 0.25f : -0.25f), centre.y + (q < 2 ? 0.25f : -0.25f)};
                const int i = static_cast<int>(std::floor((at.x + 13) * 2)),
                          j = static_cast<int>(std::floor(-at.y * 2));
                cells[static_cast<size_t>(j * kCells + i)] = gone ? Solid::Open : tile;
            }
        }
    return true;
}

void Autoplay::QueryTiles() {
    auto* physics = world.GetSystem<PhysicsWorld>();
    const QueryFilter filter =
        QueryFilter::SolidOnly(MaskOf(physics->Layers(), {Layer::Tile, Layer::Water, Layer::Gerb}));
    std::vector<Collider2D*> found, pieces;
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 26; ++c) {
            const Vec2 centre{-12.5f + static_cast<float>(c), -0.5f - static_cast<float>(r)};
            physics->OverlapBox(centre, {0.8f, 0.8f}, 0, filter, found);
            if (found.empty()) continue;
            Solid tile = Solid::Brick;
            for (Collider2D* hit : found) {
                const Tag tag = TagOf(hit->gameObject().tag);
                if (tag == Tag::Water && tile == Solid::Brick)
                    tile = Solid::Water;
                else if (tag != Tag::Brick && tag != Tag::Water)
                    tile = Solid::Hard;
            }
            for (int q = 0; q < 4; ++q) {
                Solid here = tile;
                const Vec2 at{centre.x + (q % 2 ? 0.25f : -0.25f), centre.y + (q < 2 ? 0.25f : -0.25f)};
                if (tile == Solid::Brick) {
                    physics->OverlapBox(at, {0.3f, 0.3f}, 0, filter, pieces);
                    if (pieces.empty()) here = Solid::Open;
                }
                const int i = static_cast<int>(std::floor((at.x + 13) * 2)),
                          j = static_cast<int>(std::floor(-at.y * 2));
                cells[static_cast<size_t>(j * kCells + i)] = here;
            }
        }
}

// The way from the guard post to every place, bricks shot through: how far a place is from home.
void Autoplay::WayHome() {
    std::vector<int> homeFrom;
    ShortestWays(
        Index(kGuardX, kGuardY), [this](int j, int) { return fits[static_cast<size_t>(j)] ? 1.0f : 12.0f; }, 12,
        homeDist, homeFrom, ways.buckets);
}

float Autoplay::LaneRange(int x, int y, int d) const {
    float& range = lanes[static_cast<size_t>(Index(x, y) * 4 + d)];
    if (range < 0) range = ShotRange({static_cast<float>(x), static_cast<float>(y)}, d, nullptr);
    return range;
}

Autoplay::Solid Autoplay::SolidAt(Vec2 p) const {
    const int i = static_cast<int>(std::floor((p.x + 13) * 2)), j = static_cast<int>(std::floor(-p.y * 2));
    if (i < 0 || j < 0 || i >= kCells || j >= kCells) return Solid::Hard;
    return cells[static_cast<size_t>(j * kCells + i)];
}

bool Autoplay::TankFits(int x, int y) const {
    if (x < -12 || x > 12 || y < -25 || y > -1) return false;
    return fits[static_cast<size_t>(Index(x, y))];
}

bool Autoplay::Occupied(int x, int y) const {
    for (const Tank& e : enemies)
        if (std::fabs(e.at.x - static_cast<float>(x)) < 2 * kHalf &&
            std::fabs(e.at.y - static_cast<float>(y)) < 2 * kHalf)
            return true;
    return false;
}

void Autoplay::Look(const GameObject& tank) {
    if (world.FrameCount() - tilesSeenFrame >= 10) {
        // The walls are the static colliders: while none of them changed, the map stands.
        const auto* physics = world.GetSystem<PhysicsWorld>();
        if (physics && physics->StaticChanges() == staticChangesSeen && !homeDist.empty())
            tilesSeenFrame = world.FrameCount();
        else
            LookAtTiles();
        if (physics) staticChangesSeen = physics->StaticChanges();
    }
    me = {tank.Position().x, tank.Position().y};
    auto* shield = tank.GetComponent<Shield>();
    shielded = shield && shield->shieldEnable;

    int spawnLayer = -1;
    if (auto* physics = world.GetSystem<PhysicsWorld>()) spawnLayer = IndexOf(physics->Layers(), Layer::NPCSpawn);
    // What moves has a body: the tanks and shots are picked from the few bodies, in the order
    // of the objects, instead of three walks over a field of tiles each frame.
    movers.clear();
    if (auto* physics = world.GetSystem<PhysicsWorld>()) {
        for (const Rigidbody2D* body : physics->Bodies())
            if (GameObject& o = body->gameObject(); o.activeInHierarchy()) movers.push_back(&o);
        std::sort(movers.begin(), movers.end(),
                  [](const GameObject* a, const GameObject* b) { return a->ListIndex() < b->ListIndex(); });
        movers.erase(std::unique(movers.begin(), movers.end()), movers.end());
    } else {
        for (const auto& o : world.Objects())
            if (o && o->activeInHierarchy()) movers.push_back(o.get());
    }
    // Where each enemy faces: its way while it moves, else where it was last seen going.
    facingsBefore.clear();
    facingsNow.clear();
    for (GameObject* o : movers) {
        if (o->tag != "NPC") continue;
        int& seen = lastFacing.try_emplace(o->name, 1).first->second;
        facingsBefore.push_back(seen);
        const Vec2 v = VelocityOf(*o);
        if (std::fabs(v.x) + std::fabs(v.y) > 0.5f) seen = DirectionOf(v);
        facingsNow.push_back(seen);
    }
    lookedFrame = world.FrameCount();
    // In a battle of two the other bot may have looked at this same frame, with the same walls
    // and the same memory of the enemies' facings: its picture of them (their courses are most
    // of a look) is this one, to the last bit.
    enemiesOfTwin =
        twin && twin->lookedFrame == lookedFrame && twin->facingsBefore == facingsBefore && twin->cells == cells;
    if (enemiesOfTwin) {
        enemies = twin->enemies;
    } else {
        enemies.clear();
        size_t k = 0;
        for (GameObject* o : movers) {
            if (o->tag != "NPC") continue;
            Tank t;
            t.at = {o->Position().x, o->Position().y};
            t.velocity = VelocityOf(*o);
            t.facing = facingsNow[k++];
            t.spawning = o->layer == spawnLayer;
            t.range = ShotRange(t.at, t.facing, nullptr);
            PlotCourse(t);
            enemies.push_back(std::move(t));
        }
    }
    friends.clear();
    for (GameObject* o : movers)
        if (o->tag == "Player" && o != &tank) friends.push_back({o->Position().x, o->Position().y});
    shots.clear();
    const std::string ours = "Bullet_" + tank.name;
    for (GameObject* o : movers) {
        if (o->name.rfind("Bullet_", 0) != 0) continue;
        const Vec2 v = VelocityOf(*o);
        if (o->name == ours) {
            if (const float speed = std::hypot(v.x, v.y); speed > 1) shotSpeed = speed;
        } else {
            shots.push_back({{o->Position().x, o->Position().y}, v});
        }
    }
}

// ---- Lines of fire ---------------------------------------------------------------------------

float Autoplay::ShotRange(Vec2 from, int d, bool* eagle) const {
    if (eagle) *eagle = false;
    const Vec2 step = kStep[d], side{step.y, step.x};
    for (float s = 0.5f; s < 30; s += 0.2f) {
        const Vec2 q{from.x + step.x * s, from.y + step.y * s};
        if (EagleZone(q)) {
            if (eagle) *eagle = true;
            return s;
        }
        for (float o : {-0.13f, 0.13f}) {
            const Solid cell = SolidAt({q.x + side.x * o, q.y + side.y * o});
            if (cell == Solid::Brick || cell == Solid::Hard) return s;
        }
    }
    return 30;
}

bool Autoplay::BodyFits(Vec2 p) const {
    const int i0 = static_cast<int>(std::floor((p.x - kHalf + 13) * 2)),
              i1 = static_cast<int>(std::floor((p.x + kHalf + 13) * 2));
    const int j0 = static_cast<int>(std::floor(-(p.y + kHalf) * 2)),
              j1 = static_cast<int>(std::floor(-(p.y - kHalf) * 2));
    if (i0 < 0 || j0 < 0 || i1 >= kCells || j1 >= kCells) return false;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (cells[static_cast<size_t>(j * kCells + i)] != Solid::Open) return false;
    return true;
}

void Autoplay::PlotCourse(Tank& t) const {
    // It drives on until something stops it; a tank turns, but rarely within a second. The
    // planner asks for many moments of the same course each frame, so it is walked once.
    t.course.assign(1, t.at);
    t.courseStopped = false;
    const float speed = std::fabs(t.velocity.x) + std::fabs(t.velocity.y);
    if (speed < 0.5f) return;
    const Vec2 step{t.velocity.x / speed * 0.1f, t.velocity.y / speed * 0.1f};
    for (float gone = 0; gone + 0.1f <= speed * kCourseSeconds; gone += 0.1f) {
        const Vec2 next{t.course.back().x + step.x, t.course.back().y + step.y};
        if (!BodyFits(next)) {
            t.courseStopped = true;
            return;
        }
        t.course.push_back(next);
    }
}

Vec2 Autoplay::Predict(const Tank& t, float seconds) const {
    const float speed = std::fabs(t.velocity.x) + std::fabs(t.velocity.y);
    if (speed < 0.5f || seconds <= 0) return t.at;
    size_t steps = 0;
    for (float gone = 0; gone + 0.1f <= speed * seconds; gone += 0.1f) ++steps;
    if (steps < t.course.size()) return t.course[steps];
    if (t.courseStopped) return t.course.back();
    // Further ahead than the course was walked.
    const Vec2 step{t.velocity.x / speed * 0.1f, t.velocity.y / speed * 0.1f};
    Vec2 at = t.course.back();
    for (size_t k = t.course.size(); k <= steps; ++k) {
        const Vec2 next{at.x + step.x, at.y + step.y};
        if (!BodyFits(next)) break;
        at = next;
    }
    return at;
}

const Autoplay::Tank* Autoplay::OurShot(Vec2 p, int d) const {
    const float range = ShotRange(p, d, nullptr);
    for (float s = 1; s <= range; s += 0.2f) {
        const Vec2 q{p.x + kStep[d].x * s, p.y + kStep[d].y * s};
        const float flight = (s - 1) / shotSpeed;
        // The other player's tank takes the shot first: it would stand stunned.
        for (const Vec2 f : friends)
            if (std::fabs(f.x - q.x) < kFriendReach && std::fabs(f.y - q.y) < kFriendReach) return nullptr;
        for (const Tank& e : enemies) {
            if (e.spawning) continue;
            const Vec2 at = Predict(e, flight);
            if (std::fabs(at.x - q.x) < kReach && std::fabs(at.y - q.y) < kReach) return &e;
        }
    }
    return nullptr;
}

bool Autoplay::FriendInTheWay(Vec2 p, int d) const {
    if (friends.empty()) return false;
    const float range = ShotRange(p, d, nullptr);
    for (float s = 1; s <= range; s += 0.2f) {
        const Vec2 q{p.x + kStep[d].x * s, p.y + kStep[d].y * s};
        for (const Vec2 f : friends)
            if (std::fabs(f.x - q.x) < kFriendReach && std::fabs(f.y - q.y) < kFriendReach) return true;
    }
    return false;
}

namespace {
// The whole-unit coordinates from `low` to `high` that lie within `reach` of v, with a margin
// either side (the caller's test decides); all of them for a v that is nowhere.
std::pair<int, int> Near(float v, float reach, int low, int high) {
    if (!std::isfinite(v)) return {low, high};
    const float l = static_cast<float>(low), h = static_cast<float>(high);
    return {static_cast<int>(std::clamp(std::floor(v - reach) - 1, l, h)),
            static_cast<int>(std::clamp(std::ceil(v + reach) + 1, l, h))};
}
}  // namespace

void Autoplay::MarkExposed() {
    exposedFrame = lookedFrame;
    // From the enemies alone: the other bot's, when it saw the same ones this frame.
    if (enemiesOfTwin && twin->exposedFrame == lookedFrame) {
        exposed = twin->exposed;
        return;
    }
    exposed.fill(0);
    for (const Tank& e : enemies) {
        if (e.spawning) continue;
        // Only places near its line can be hit by it: those within a margin either side are
        // tested (every place, for an enemy nowhere on the field).
        const bool upDown = e.facing < 2;
        const auto [from, to] = Near(upDown ? e.at.x : e.at.y, kReach, upDown ? -12 : -25, upDown ? 12 : -1);
        for (int c = from; c <= to; ++c)
            for (int a = upDown ? -25 : -12; a <= (upDown ? -1 : 12); ++a) {
                const int x = upDown ? c : a, y = upDown ? a : c;
                const Vec2 rel{static_cast<float>(x) - e.at.x, static_cast<float>(y) - e.at.y};
                const float along = Along(rel, e.facing), across = Across(rel, e.facing);
                if (along < 1 || std::fabs(across) >= kReach) continue;
                if (e.range < along - kHalf) continue;
                exposed[static_cast<size_t>(Index(x, y))] |=
                    static_cast<int8_t>(std::fabs(across) < kSquare ? 0xf & ~(1 << Opposite(e.facing)) : 0xf);
            }
    }
}

float Autoplay::ThreatSeconds(const Tank& t) const {
    const bool column = std::fabs(t.at.x) < 1 + kShotHalf && t.at.y > -23;
    const bool row = t.at.y < -23 + kShotHalf && t.at.y > -26 && std::fabs(t.at.x) > 2;
    bool eagle = false;
    if (column) ShotRange(t.at, 1, &eagle);
    if (row) ShotRange(t.at, t.at.x > 0 ? 2 : 3, &eagle);
    if (eagle) return t.facing == (column ? 1 : (t.at.x > 0 ? 2 : 3)) ? 0 : 0.1f;
    const float speed = std::max(kEnemySpeed, std::fabs(t.velocity.x) + std::fabs(t.velocity.y));
    if (column) return 2;  // bricks in the way: a few shots, or a way round
    const float toColumn = std::fabs(t.at.x) - 1, toRow = t.at.y + 23;
    return std::min(toColumn, toRow) / speed + 0.5f;
}

int Autoplay::ShootingLane(int x, int y, Vec2 at, int itsFacing) const {
    const Vec2 n{static_cast<float>(x), static_cast<float>(y)};
    const Vec2 rel{at.x - n.x, at.y - n.y};
    int d = -1;
    if (std::fabs(rel.x) < kReach - 0.05f && std::fabs(rel.y) >= 2)
        d = rel.y > 0 ? 0 : 1;
    else if (std::fabs(rel.y) < kReach - 0.05f && std::fabs(rel.x) >= 2)
        d = rel.x > 0 ? 3 : 2;
    if (d < 0) return -1;
    // It faces us: only square in its lane, where our shots stop its shots.
    if (itsFacing == Opposite(d) && std::fabs(Across(rel, d)) >= kSquare) return -1;
    if (LaneRange(x, y, d) < Along(rel, d) - kReach) return -1;
    return d;
}

int Autoplay::BlockingFacing(int x, int y, const Tank& t) const {
    const Vec2 n{static_cast<float>(x), static_cast<float>(y)};
    const bool column = std::fabs(t.at.x) < 1 + kShotHalf;
    if (column) {
        // Over the eagle's bricks, under the enemy, gun up.
        if (y == -22 && std::fabs(n.x - t.at.x) < kReach && std::abs(x) <= 1) return 0;
        return -1;
    }
    const float side = t.at.x > 0 ? 1.0f : -1.0f;
    // One driving down beside the eagle turns onto its bottom rows.
    const float rowY = t.facing == 1 && t.at.y > -23 ? -24.5f : t.at.y;
    if (std::fabs(n.y - rowY) < kReach && n.x * side >= 3 && n.x * side <= t.at.x * side - 2 && TankFits(x, y))
        return side > 0 ? 3 : 2;
    return -1;
}

// ---- Choices ---------------------------------------------------------------------------------

std::optional<int> Autoplay::Evade() {
    if (shielded) return std::nullopt;
    // A side step goes on until a turn cannot snap the tank back into the shot's line.
    if (dodge) {
        bool stillIn = false,
             canGo = TankFits(Round(me.x + kStep[*dodge].x * 0.6f), Round(me.y + kStep[*dodge].y * 0.6f));
        for (const Shot& s : shots) {
            const int d = DirectionOf(s.velocity);
            const Vec2 rel{me.x - s.at.x, me.y - s.at.y};
            if (Along(rel, d) > -kHalf && std::fabs(Across(rel, d)) < 1.5f) stillIn = true;
        }
        if (stillIn && canGo && (moved || dodgeFresh)) {
            dodgeFresh = false;
            return dodge;
        }
        dodge.reset();
    }
    for (const Shot& s : shots) {
        const float speed = std::hypot(s.velocity.x, s.velocity.y);
        if (speed < 1) continue;
        const int d = DirectionOf(s.velocity);
        const Vec2 rel{me.x - s.at.x, me.y - s.at.y};
        const float along = Along(rel, d), across = Across(rel, d);
        if (along < -0.5f || along > 9 || std::fabs(across) >= kReach) continue;
        if (ShotRange(s.at, d, nullptr) < along - kHalf) continue;
        if (facing == Opposite(d) && std::fabs(across) < kSquare) continue;  // our shot meets it
        bool eagle = false;
        ShotRange(me, d, &eagle);
        if (eagle) continue;  // stepping aside lets it through to the eagle: stand and take it
        if ((along - kHalf) / speed < 0.12f) continue;  // too late to leave
        const int plus = d < 2 ? 3 : 0, minus = d < 2 ? 2 : 1;
        const int first = across >= 0 ? plus : minus, second = first == plus ? minus : plus;
        for (int side : {first, second}) {
            const int nx = Round(me.x) + static_cast<int>(kStep[side].x),
                      ny = Round(me.y) + static_cast<int>(kStep[side].y);
            if (TankFits(nx, ny) && !Occupied(nx, ny)) {
                dodge = side;
                dodgeFresh = true;
                return dodge;
            }
        }
    }
    return std::nullopt;
}

void Autoplay::PriceSteps() {
    // A step onto open ground costs a unit, one through bricks twelve (the shots on the way);
    // where an enemy stands, or bricks cannot be shot through, no step goes.
    for (size_t i = 0; i < static_cast<size_t>(kNodes); ++i) stepBase[i] = fits[i] ? 1 : shootThrough[i] ? 12 : -1;
    for (const Tank& e : enemies) {
        const auto [x0, x1] = Near(e.at.x, 2 * kHalf, -12, 12);
        const auto [y0, y1] = Near(e.at.y, 2 * kHalf, -25, -1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (std::fabs(e.at.x - static_cast<float>(x)) < 2 * kHalf &&
                    std::fabs(e.at.y - static_cast<float>(y)) < 2 * kHalf)
                    stepBase[static_cast<size_t>(Index(x, y))] = -1;
    }
    // Thirty more for each enemy shot whose way it lies in: its lane ahead of it.
    for (const Shot& s : shots) {
        const int d = DirectionOf(s.velocity);
        const bool upDown = d < 2;
        const auto [c0, c1] = Near(upDown ? s.at.x : s.at.y, kReach, upDown ? -12 : -25, upDown ? 12 : -1);
        for (int c = c0; c <= c1; ++c)
            for (int a = upDown ? -25 : -12; a <= (upDown ? -1 : 12); ++a) {
                const int x = upDown ? c : a, y = upDown ? a : c;
                const Vec2 rel{static_cast<float>(x) - s.at.x, static_cast<float>(y) - s.at.y};
                float& base = stepBase[static_cast<size_t>(Index(x, y))];
                if (base > 0 && Along(rel, d) > -kHalf && std::fabs(Across(rel, d)) < kReach) base += 30;
            }
    }
}

std::optional<int> Autoplay::Manoeuvre(bool* fire) {
    const int sx = Round(me.x), sy = Round(me.y);
    if (!InTable(sx, sy)) return std::nullopt;  // off the field: no way from here is known
    MarkExposed();
    PriceSteps();
    // A place costs the same from every side but for the danger in the way the tank faces there.
    const int start = Index(sx, sy);
    if (ways.start != start || ways.stepBase != stepBase || ways.exposed != exposed) {
        ShortestWays(
            start,
            [this](int j, int k) {
                const float base = stepBase[static_cast<size_t>(j)];
                if (base < 0) return -1.0f;
                return ExposedAt(j, k) ? base + 6 : base;
            },
            12 + 6 + 30 * static_cast<int>(shots.size()), dist, from, ways.buckets);
        ways.start = start;
        ways.stepBase = stepBase;
        ways.exposed = exposed;
    }

    // The best place to shoot from, weighing the way there against how soon the enemy shot at
    // could fire on the eagle; or the guard post over the eagle's column.
    int goal = -1, goalFacing = 0;
    float best = std::numeric_limits<float>::max();
    const int post = Index(kGuardX, kGuardY);
    if (dist[static_cast<size_t>(post)] < best) {
        best = dist[static_cast<size_t>(post)] + kCostPerThreatSecond * kGuardSeconds;
        goal = post;
    }
    // An enemy that can fire on the eagle now comes before everything else.
    bool critical = false;
    for (const Tank& t : enemies) critical |= !t.spawning && ThreatSeconds(t) < 0.2f;
    if (critical) best = std::numeric_limits<float>::max(), goal = -1;
    for (const Tank& t : enemies) {
        const float seconds = ThreatSeconds(t);
        if (critical && (t.spawning || seconds >= 0.2f)) continue;
        const float threat = critical ? 0 : kCostPerThreatSecond * (seconds + (t.spawning ? 1.0f : 0.0f));
        // Ways cost whole units, so the enemy is looked ahead for only a few distinct moments.
        std::array<std::optional<Vec2>, 7> ahead;
        for (int i = 0; i < kNodes; ++i) {
            const float d = dist[static_cast<size_t>(i)];
            if (d + threat >= best) continue;
            // Where it will be when we get there, for one that drives on.
            const int moment = d >= 6 ? 6 : static_cast<int>(d);
            std::optional<Vec2>& there = ahead[static_cast<size_t>(moment)];
            if (static_cast<float>(moment) != d && moment < 6)
                there = Predict(t, std::min(1.0f, d / 5.7f));  // not a whole unit after all
            else if (!there)
                there = Predict(t, std::min(1.0f, d / 5.7f));
            const int lane = ShootingLane(NodeX(i), NodeY(i), *there, t.facing);
            int block = -1;
            if (lane < 0 && (critical || t.at.y < kHeadOffBelow)) block = BlockingFacing(NodeX(i), NodeY(i), t);
            if (lane < 0 && block < 0) continue;
            const int face = lane >= 0 ? lane : block;
            float extra = ExposedAt(i, face) ? 8.0f : 0.0f;
            if (lane < 0) extra += 4;
            extra += kHomePerUnit * std::max(0.0f, homeDist[static_cast<size_t>(i)] - kHomeFree);
            if (d + threat + extra < best) {
                best = d + threat + extra;
                goal = i;
                goalFacing = face;
            }
        }
    }

    const int here = Index(sx, sy);
    if (goal < 0) return std::nullopt;
    if (goal == here) return facing == goalFacing ? std::nullopt : std::optional<int>(goalFacing);
    int step = goal;
    while (from[static_cast<size_t>(step)] >= 0 && from[static_cast<size_t>(step)] != here)
        step = from[static_cast<size_t>(step)];
    if (from[static_cast<size_t>(step)] != here) return std::nullopt;
    const int dx = NodeX(step) - sx, dy = NodeY(step) - sy;
    const int direction = dx > 0 ? 3 : dx < 0 ? 2 : dy > 0 ? 0 : 1;
    // A brick in the way is shot, unless the shot would fly on into the eagle's bricks.
    if (!TankFits(NodeX(step), NodeY(step))) {
        bool eagle = false;
        ShotRange(me, direction, &eagle);
        // Two bots side by side would otherwise stun each other for good, the other player's
        // tank standing where the brick was thought to be.
        if (facing == direction && !eagle && !FriendInTheWay(me, direction)) *fire = true;
    }
    return direction;
}

const std::array<Key, 5>& Autoplay::Keys() const {
    if (GameSession::Of(world).battle.numberOfPlayers != 2) return kKeys;
    return player == 2 ? kPlayer2Keys : kPlayer1Keys;
}

void Autoplay::Hold(std::optional<int> direction, bool fire) {
    if (direction) facing = *direction;
    const std::array<Key, 5>& keys = Keys();
    if (pressing && pressing != &keys) {
        // The battle changed its keys: let go of the old ones first.
        for (int k = 0; k < 5; ++k)
            if (held[static_cast<size_t>(k)]) world.input().ReleaseKey((*pressing)[static_cast<size_t>(k)]);
        held = {};
    }
    pressing = &keys;
    for (int k = 0; k < 5; ++k) {
        const bool want = k == 4 ? fire : (direction && *direction == k);
        if (want == held[static_cast<size_t>(k)]) continue;
        held[static_cast<size_t>(k)] = want;
        if (want)
            world.input().PressKey(keys[static_cast<size_t>(k)]);
        else
            world.input().ReleaseKey(keys[static_cast<size_t>(k)]);
    }
}

void Autoplay::Step() {
    // Alone on the field the first tank is the bot's; in a battle of two its own player's.
    GameObject* tank = nullptr;
    if (GameSession::Of(world).battle.numberOfPlayers == 2 || player != 1) {
        tank = ClassicPlayerMove::TankOf(world, player);
    } else {
        tank = world.FindWithTag("Player");
    }
    if (!tank) {
        Hold(std::nullopt, false);
        dodge.reset();
        return;
    }
    Look(*tank);
    moved = std::fabs(me.x - lastPosition.x) + std::fabs(me.y - lastPosition.y) > 0.01f;
    lastPosition = me;

    // Fire whenever the shot ahead meets an enemy before anything of ours.
    bool fire = OurShot(me, facing) != nullptr;

    std::optional<int> direction = Evade();
    if (!direction) {
        direction = Manoeuvre(&fire);
        stuckFrames = direction && !moved ? stuckFrames + 1 : 0;
        if (stuckFrames > 60) {
            wanderFrames = 20;
            wanderDirection = (facing + 2 + static_cast<int>(world.FrameCount() % 2)) % 4;
            stuckFrames = 0;
        }
        if (wanderFrames > 0) {
            --wanderFrames;
            direction = wanderDirection;
        }
    }
    // A turn this frame points the gun elsewhere before the shot leaves.
    if (direction && *direction != facing) fire = OurShot(me, *direction) != nullptr;
    Hold(direction, fire);
}

// ---- Full-screen ads -------------------------------------------------------------------------

void Autoplay::AnswerFullScreenAd(InputState& input) {
    constexpr int kFinger = 7;
    auto* services = world.GetSystem<Services>();
    const auto* house = services ? dynamic_cast<const HouseAdNetwork*>(&services->ads()) : nullptr;
    if (!house || !house->screen().IsOpen() || !house->screen().countdownDone()) return;
    const ScreenRect close = HouseAdScreen::CloseButton();
    input.PointerDown(kFinger, close.x + close.w / 2, close.y + close.h / 2);
    input.PointerUp(kFinger, close.x + close.w / 2, close.y + close.h / 2);
}

}  // namespace iv::app
