// The level maker: what each cell code makes and where, the "World" parent and its final move,
// and markers only where no collider is near.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "leveltools/LevelMakerNet.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/LevelToolTemplates.h"
#include "support/TestEngine.h"

namespace iv::test {
namespace {

// Feeds short level texts to LevelMakerNet in a test engine and compares what appears by name,
// position and parent. Maker registers physics and the templates, Build instantiates one object
// that carries the text, and Made_ then reads the engine's objects back, with no frame run in
// between. What a build makes stays in the engine, so the tests take a fresh Maker for each text.
struct Made {
    std::string name;
    Vec3 at;
    std::string parent;
    // Positions are compared exactly; the expected ones are whole or half units, which a float
    // holds without rounding.
    bool operator==(const Made&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Made& m) {
    return out << m.name << " (" << m.at.x << ", " << m.at.y << ") under \"" << m.parent << "\"";
}

class Maker {
public:
    // Physics and the templates must be in place before Build, since the build makes templated
    // objects and looks for nearby colliders.
    Maker() {
        t->AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
        scenes::RegisterBattleTemplates(*t.operator->());
        scenes::RegisterLevelToolTemplates(t.engine());
    }
    // Builds the text as a level maker would when its scene is made.
    LevelMakerNet& Build(const std::string& text) {
        t->RegisterTemplate("Maker", [text](GameObject& o) {
            auto& m = o.AddComponent<LevelMakerNet>();
            scenes::UseLevelToolTemplates(m);
            m.txtLevel = text;
        });
        return *t->Instantiate("Maker", Vec3{})->GetComponent<LevelMakerNet>();
    }
    // What the build made: objects other than the maker and "World", in creation order.
    std::vector<Made> Made_(bool withPieces = false) {
        std::vector<Made> out;
        for (auto& o : t->Objects()) {
            if (!o || o->name == "Maker(Clone)" || o->name == "World") continue;
            // A prefix test: rfind from position 0 can match only at the start. The trailing
            // underscore keeps "Block_Brick(Clone)" in the list and drops just its pieces.
            if (!withPieces && o->name.rfind("Block_Brick_", 0) == 0) continue;
            out.push_back({o->name, o->Position(), o->Parent() ? o->Parent()->name : ""});
        }
        return out;
    }
    TestEngine t;
};

TEST(LevelMakerNet, AnEmptyTextMakesAnEmptyWorldMovedToHalfAUnit) {
    for (const char* text : {"", " \n\r\n  "}) {
        Maker m;
        m.Build(text);
        GameObject* world = m.t->Find("World");
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->Position(), (Vec3{0.5f, 0.5f, 0}));
        EXPECT_TRUE(world->Children().empty());
        EXPECT_TRUE(m.Made_().empty());
    }
}

TEST(LevelMakerNet, AGrayBlockAndAnEagleEndHalfAUnitUpAndRight) {
    Maker m;
    m.Build("1,-,G,");
    EXPECT_EQ(m.Made_(),
              (std::vector<Made>{{"Block_Gray(Clone)", {1.5f, -0.5f, 0}, "World"}, {"Gerb", {4, -1, 0}, "World"}}));
}

TEST(LevelMakerNet, EveryCodeMakesItsThingWhereTheFormatPutsIt) {
    Maker m;
    // Line 1 tiles; markers spaced so that none is near another; lines of any length.
    m.Build(" 1 ,2,3,4,5,6,7\n\nG,-,-,N,-,-,U,-,-,F,-,-,P\r\n8,g,T,x,,GG");
    const std::vector<Made> expected = {
        {"Block_Gray(Clone)", {1.5f, -0.5f, 0}, "World"},
        {"Block_Brick(Clone)", {2.5f, -0.5f, 0}, "World"},
        {"Block_Armor(Clone)", {3.5f, -0.5f, 0}, "World"},
        {"Block_Grass(Clone)", {4.5f, -0.5f, 0}, "World"},
        {"Block_Ice(Clone)", {5.5f, -0.5f, 0}, "World"},
        {"Block_Water_ice(Clone)", {6.5f, -0.5f, 0}, "World"},
        {"Block_Water(Clone)", {7.5f, -0.5f, 0}, "World"},
        {"Gerb", {2, -3, 0}, "World"},
        {"NPCSpawn", {5, -3, 0}, "World"},
        {"PlayerSpawn", {8, -3, 0}, "World"},
        {"Flag(Clone)", {10.5f, -3.5f, 0}, ""},
        {"Portal(Clone)", {13.5f, -3.5f, 0}, ""},
    };
    EXPECT_EQ(m.Made_(), expected) << "\"8\", \"g\", \"T\", \"x\", \"\" and \"GG\" make nothing";
    EXPECT_EQ(m.Made_(true).size(), expected.size() + 4) << "the brick's four pieces";
}

TEST(LevelMakerNet, AMarkerIsSkippedWhereAColliderReachesItsQueryPoint) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"a marker's block covers the next cell", "G,G", {"Gerb"}},
        {"and the cell below", "N\nN", {"NPCSpawn"}},
        {"two cells on, the block is out of reach", "U,-,U", {"PlayerSpawn", "PlayerSpawn"}},
        {"a tile beside the cell is out of reach",
         "1,F\n2\n-,P",
         {"Block_Gray(Clone)", "Flag(Clone)", "Block_Brick(Clone)", "Portal(Clone)"}},
        {"tiles of later lines are made under a block", "G\n-,3", {"Gerb", "Block_Armor(Clone)"}},
    };
    for (const Case& c : cases) {
        Maker m;
        m.Build(c.text);
        std::vector<std::string> names;
        for (const Made& x : m.Made_()) names.push_back(x.name);
        EXPECT_EQ(names, c.made) << c.what;
    }

    // An existing tile whose collider reaches within 0.5 of the query point (3.1, -1.1).
    for (float x : {3.5f, 3.65f}) {
        Maker m;
        // The tile's left edge is at x, and the query reaches right to 3.1 + 0.5 = 3.6: an edge at
        // 3.5 blocks the marker, one at 3.65 leaves it room.
        m.t->Instantiate("Block_Armor", Vec3{x + 0.5f, -1, 0});
        m.Build("-,-,G");
        EXPECT_EQ(m.t->Find("Gerb") != nullptr, x > 3.6f) << "a tile from x = " << x;
    }
}

// The editor's own full file: 2 x 2 blocks of markers (written into their four cells) and tiles.
std::string FullGrid() {
    const char* codes[] = {"N", "2", "U", "3", "G", "1", "N", "4"};
    std::string text;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) text += std::string(codes[(x / 2 + y / 2 * 3) % 8]) + ",";
        if (y < 99) text += '\n';
    }
    return text;
}

TEST(LevelMakerNet, BuildingAFullGridKeepsPhysicsUpToDateInWorkLinearInTheCells) {
    Maker m;
    LevelMakerNet& maker = m.Build(FullGrid());
    EXPECT_EQ(maker.tilesMade, 5000);
    EXPECT_EQ(maker.markersMade, 1250) << "one for each 2 x 2 block of a marker";
    EXPECT_EQ(maker.markersSkipped, 3750);
    // Each cell asks physics whether it is free, after a tile has been put under "World": the
    // sync before each query once went over every body and collider made so far (tens of
    // millions for this grid; a 2,600-line file never finished).
    const uint64_t synced = m.t->GetSystem<PhysicsWorld>()->SyncedItems();
    EXPECT_LT(synced, 10u * 100 * 100) << synced;
}

TEST(LevelMakerNet, ATextPastTheGridBuildsNothing) {
    Maker m;
    std::string text;
    for (int y = 0; y < 101; ++y) text += "1,\n";
    m.Build(text);
    ASSERT_NE(m.t->Find("World"), nullptr);
    EXPECT_TRUE(m.Made_().empty());
}

}  // namespace
}  // namespace iv::test
