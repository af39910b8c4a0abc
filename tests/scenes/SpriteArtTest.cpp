// The game's art: every sheet loads cleanly, every sprite the scenes draw exists at its size
// and scale, facings and colour variants are what their names say. (Contact sheets to look at:
// build/ironvale_gallery OUT.png.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/SpriteLibrary.h"

namespace iv::test {

namespace {

// Loads the sprite directory once for the whole suite and checks the pictures in it.
// ExpectedSprites builds the list of names, sizes and scales, partly by hand and partly from
// naming patterns; two tests walk that list, one for existence and measurements, one for the
// direction tanks face. The others compare pixels between named pairs: colour variants and
// animation frames. The tests share one library through the fixture and only read from it, so
// their order does not matter.
const std::string kSprites = std::string(IRONVALE_SOURCE_ASSETS) + "/sprites";
const char* const kDirs[] = {"up", "right", "down", "left"};

// An aggregate filled by position, so the order of the fields matters. Entries that leave out the
// last value get 16 pixels per unit: a 32 x 32 tank covers 2 x 2 world units, while a 14 x 20
// tally digit at 4 covers 3.5 x 5.
struct Expected {
    std::string name;
    int w, h;
    float ppu = 16;  // picture pixels per world unit
};

// Every tank family: four facings by two tread frames.
void AddTank(std::vector<Expected>& out, const std::string& family) {
    // Yields eight names for a family, from "player_c1_up_0" to "player_c1_left_1".
    for (const char* d : kDirs)
        for (int f = 0; f < 2; ++f) out.push_back({family + "_" + d + "_" + std::to_string(f), 32, 32});
}

// Both ends are included: 0 to 3 gives four sprites.
void AddNumbered(std::vector<Expected>& out, const std::string& prefix, int first, int last, int w, int h) {
    for (int i = first; i <= last; ++i) out.push_back({prefix + std::to_string(i), w, h});
}

std::vector<Expected> ExpectedSprites() {
    std::vector<Expected> e = {
        {"tile_gray", 16, 16},
        {"tile_brick_piece", 8, 8},
        {"tile_armor", 16, 16},
        {"tile_grass", 16, 16},
        {"tile_ice", 16, 16},
        {"tile_water_0", 16, 16},
        {"tile_water_1", 16, 16},
        {"tile_icewater", 16, 16},
        {"border", 16, 16},
        {"shield_0", 32, 32},
        {"shield_1", 32, 32},
        {"pantone_0", 32, 32},
        {"eagle", 32, 32},
        {"eagle_broken", 32, 32},
        {"gameover_banner", 64, 32},
        {"hud_enemy_icon", 8, 8},
        {"hud_player_icon", 8, 8},
        {"hud_flag", 16, 16},
        {"button_life", 32, 32},
        {"button_star", 32, 32},
        {"button_shield", 32, 32},
        {"button_shovel", 32, 32},
        {"button_pause", 24, 24},
        // The level tools.
        {"lt_pixel", 1, 1},
        {"lt_cursor", 16, 16},
        {"lt_cursor_big", 32, 32},
        {"lt_brush_frame", 40, 40},
        {"lt_spawn_red", 32, 32},
        {"lt_spawn_blue", 32, 32},
        {"lt_portal", 32, 32},
    };
    for (int c = 1; c <= 4; ++c) AddTank(e, "player_c" + std::to_string(c));
    // Each enemy type comes in a plain and a red family; type 4 gets four more below, one for each
    // health colour.
    for (int t = 1; t <= 4; ++t) {
        AddTank(e, "enemy_t" + std::to_string(t));
        AddTank(e, "enemy_t" + std::to_string(t) + "_red");
    }
    for (int h = 1; h <= 4; ++h) AddTank(e, "enemy_t4_h" + std::to_string(h));
    for (const char* d : kDirs) e.push_back({std::string("bullet_") + d, 4, 4});
    // The on-screen controls at the pixel sizes of the three size settings.
    for (const auto& size : {std::pair<const char*, float>{"", 1}, {"_075", 0.75f}, {"_125", 1.25f}}) {
        const char* suffix = size.first;
        const float k = size.second;
        // The cast cuts off fractions, but none arise here: 52 becomes 39 and 65, 84 becomes 63
        // and 105. A new base size should be a multiple of 4 to stay whole at both 0.75 and 1.25.
        auto px = [k](int n) { return static_cast<int>(static_cast<float>(n) * k); };
        e.push_back({"joy_base" + std::string(suffix), px(112), px(112)});
        for (const char* name : {"joy_knob", "joy_knob_lit"}) e.push_back({name + std::string(suffix), px(52), px(52)});
        e.push_back({"joy_pad" + std::string(suffix), px(120), px(120)});
        // The size suffix comes last, after the direction and the lit mark, as in
        // "joy_pad_up_lit_075".
        for (const char* d : kDirs) e.push_back({"joy_pad_" + std::string(d) + "_lit" + suffix, px(40), px(40)});
        for (const char* name : {"joy_fire", "joy_fire_pressed"})
            e.push_back({name + std::string(suffix), px(84), px(84)});
    }
    AddNumbered(e, "spawn_star_", 0, 3, 32, 32);
    AddNumbered(e, "explosion_small_", 0, 2, 16, 16);
    AddNumbered(e, "explosion_big_", 0, 4, 48, 48);
    for (const char* b : {"star", "gun", "shield", "pantone", "shovel", "time", "life", "bomb"})
        e.push_back({std::string("bonus_") + b, 32, 32});
    for (int s = 100; s <= 500; s += 100) e.push_back({"score_" + std::to_string(s), 16, 8});
    // The tally and the dialogs.
    for (int d = 0; d <= 9; ++d) e.push_back({"tally_digit_" + std::to_string(d), 14, 20, 4});
    // Eight pixels per unit instead of 16, so a 16 x 16 coin covers 2 x 2 units.
    for (int f = 0; f <= 3; ++f) e.push_back({"tally_coin_" + std::to_string(f), 16, 16, 8});
    e.push_back({"tally_plus_one", 13, 9, 8});
    e.push_back({"tally_arrow", 8, 8});
    e.push_back({"button_plain", 144, 40});
    for (const char* icon : {"info", "trophy", "update", "invite"})
        e.push_back({std::string("dialog_icon_") + icon, 24, 24});
    // The consumables panel and the bonus shop.
    e.push_back({"button_life_glow", 32, 32});
    e.push_back({"button_life_ok", 32, 32});
    e.push_back({"button_plus", 14, 14});
    e.push_back({"shop_gift_wait", 16, 16});
    for (const char* kind : {"coin", "life", "star", "shield", "shovel"}) {
        e.push_back({std::string("shop_icon_") + kind, 22, 22});
        for (int size = 1; size <= 3; ++size)
            e.push_back({std::string("shop_pack_") + kind + "_" + std::to_string(size), 40, 32});
    }
    return e;
}

// Holds the library in static members because gtest creates a new fixture object for each test;
// loading there would read the whole directory every time.
class SpriteArt : public ::testing::Test {
protected:
    // Runs once before the suite's first test. Load errors are only collected here, and a test of
    // their own reports them.
    static void SetUpTestSuite() {
        library = new SpriteLibrary();
        library->LoadDirectory(kSprites, loadErrors);
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    static inline SpriteLibrary* library = nullptr;
    static inline std::vector<std::string> loadErrors;
};

// Counts any pixel that is not fully transparent, so half-transparent ones are included.
int OpaqueCount(const Sprite& s) {
    int n = 0;
    for (auto& p : s.pixels) n += p.a > 0;
    return n;
}

}  // namespace

TEST_F(SpriteArt, EverySheetLoadsWithoutErrors) {
    // ADD_FAILURE does not stop the test, so one run lists all the collected errors.
    for (auto& e : loadErrors) ADD_FAILURE() << e;
}

TEST_F(SpriteArt, EverySceneSpriteExistsAtItsSizeAndScale) {
    for (auto& want : ExpectedSprites()) {
        auto s = library->Find(want.name);
        if (!s) {
            ADD_FAILURE() << "missing sprite " << want.name;
            // Skips the checks that would dereference null, yet goes on with the list so that one
            // run names every missing sprite.
            continue;
        }
        EXPECT_EQ(s->width, want.w) << want.name;
        EXPECT_EQ(s->height, want.h) << want.name;
        EXPECT_EQ(s->pixelsPerUnit, want.ppu) << want.name << ": the scale it is drawn at";
        EXPECT_FLOAT_EQ(s->pivot.x, 0.5f) << want.name;
        EXPECT_FLOAT_EQ(s->pivot.y, 0.5f) << want.name;
        EXPECT_GT(OpaqueCount(*s), 0) << want.name << " is blank";
    }
}

// A tank drawn facing up has its gun at the top middle: the first opaque row lies within the
// middle columns. Catches a picture drawn facing the wrong way or turned twice.
TEST_F(SpriteArt, TanksFaceUpWithTheGunAtTheTop) {
    for (auto& want : ExpectedSprites()) {
        // The name pattern also matches the lit arrows of the on-screen pad, such as
        // "joy_pad_up_lit", which are no tanks; rfind from position 0 tests for that prefix.
        // "bullet_up" has no second underscore and is not matched.
        if (want.name.find("_up_") == std::string::npos || want.name.rfind("joy_", 0) == 0) continue;
        auto s = library->Find(want.name);
        if (!s) continue;  // reported as missing above
        int top = -1;
        // The condition on top is tested between rows only, so the first row with an opaque pixel
        // is still scanned to its end and each opaque pixel in it must lie in columns 8 to 23, the
        // middle half of 32.
        for (int y = 0; y < s->height && top < 0; ++y)
            for (int x = 0; x < s->width; ++x)
                if (s->At(x, y).a > 0) {
                    top = y;
                    EXPECT_GE(x, 8) << want.name;
                    EXPECT_LT(x, 24) << want.name;
                }
        // A blank picture leaves top at -1 and passes here; the check for opaque pixels in the
        // test above reports it.
        EXPECT_LE(top, 3) << want.name << ": the gun should reach the top edge";
    }
}

// Colour variants recolour the body only: the outline and treads stay, the body changes, and
// each heavy-armour colour is told apart from the others.
TEST_F(SpriteArt, ColourVariantsRecolourTheBodyOnly) {
    struct Variant {
        std::string base, variant;
    };
    std::vector<Variant> variants;
    for (int t = 1; t <= 4; ++t)
        variants.push_back({"enemy_t" + std::to_string(t), "enemy_t" + std::to_string(t) + "_red"});
    // The health colours are compared with the plain type 4, as the red ones are with their own
    // plain type.
    for (int h = 1; h <= 4; ++h) variants.push_back({"enemy_t4", "enemy_t4_h" + std::to_string(h)});
    for (auto& v : variants) {
        auto a = library->Find(v.base + "_up_0"), b = library->Find(v.variant + "_up_0");
        ASSERT_TRUE(a && b) << v.variant;
        int changed = 0;
        // One index serves both pictures, which relies on their having the same size; the expected
        // list asks for 32 x 32 for every tank.
        for (size_t i = 0; i < a->pixels.size(); ++i) {
            EXPECT_EQ(a->pixels[i].a, b->pixels[i].a) << v.variant << " changes the silhouette at " << i;
            changed += !(a->pixels[i] == b->pixels[i]);
        }
        // The change must lie strictly between a quarter and the whole of the opaque pixels: of
        // 600, at least 151 and at most 599 have to differ.
        EXPECT_GT(changed, OpaqueCount(*a) / 4) << v.variant << " barely differs from " << v.base;
        EXPECT_LT(changed, OpaqueCount(*a)) << v.variant << " recolours the treads or outline too";
    }
    // The inner loop starts one above the outer, so each of the six pairs is compared once and no
    // colour with itself.
    for (int h = 1; h <= 4; ++h)
        for (int g = h + 1; g <= 4; ++g)
            EXPECT_NE(library->Find("enemy_t4_h" + std::to_string(h) + "_up_0")->pixels,
                      library->Find("enemy_t4_h" + std::to_string(g) + "_up_0")->pixels)
                << "health " << h << " and " << g << " look the same";  // all found above
}

// Animation frames must move (tread frames, water ripple, explosions, the spawn twinkle, the
// coin's turn), and look-alike digits must differ.
TEST_F(SpriteArt, AnimationFramesDiffer) {
    // Digits 6 and 9, and 0 and 8, are listed with the animations because a copied or wrongly cut
    // picture would be easy to overlook there.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"player_c1_up_0", "player_c1_up_1"},       {"enemy_t4_up_0", "enemy_t4_up_1"},
        {"tile_water_0", "tile_water_1"},           {"shield_0", "shield_1"},
        {"spawn_star_0", "spawn_star_1"},           {"explosion_big_1", "explosion_big_2"},
        {"explosion_small_0", "explosion_small_1"}, {"tally_coin_0", "tally_coin_1"},
        {"tally_coin_1", "tally_coin_2"},           {"tally_coin_2", "tally_coin_3"},
        {"tally_digit_6", "tally_digit_9"},         {"tally_digit_0", "tally_digit_8"},
    };
    for (auto& [a, b] : pairs) {
        auto first = library->Find(a), second = library->Find(b);
        // Both must be found before their pixels are compared; a missing one ends the test here,
        // leaving the later pairs unchecked.
        ASSERT_TRUE(first && second) << a << " or " << b << " missing";
        EXPECT_NE(first->pixels, second->pixels) << a << " vs " << b;
    }
}

}  // namespace iv::test
