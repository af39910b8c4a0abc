// Contact sheets of the battle art for looking at it.
#include "SpriteGallery.h"

#include <algorithm>
#include <filesystem>

#include "platform/render/Painter.h"
#include "platform/render/SpriteSheet.h"

namespace iv::tools {

namespace {

constexpr Rgba kBackground{28, 30, 38, 255};
constexpr Rgba kField{8, 8, 10, 255};

// Sets only the destination; every other draw option keeps its SpriteDraw default.
SpriteDraw At(PixelRect dest) {
    SpriteDraw d;
    d.dest = dest;
    return d;
}

// Four zeroed bytes per pixel. Widening the width first makes the whole product size_t rather than
// int.
Framebuffer MakeFrame(int width, int height) {
    Framebuffer fb;
    fb.width = width;
    fb.height = height;
    fb.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return fb;
}

// Draws at the sprite's own size, so 1x. A name the library lacks is skipped without a message,
// and the rest of the picture still gets drawn.
void Put(Painter& p, const SpriteLibrary& lib, const std::string& name, int x, int y) {
    if (auto s = lib.Find(name)) p.DrawSprite(*s, At({x, y, s->width, s->height}));
}

}  // namespace

std::vector<Sprite> SpriteGallery::LoadAll(const std::string& folder, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    // This iterator throws if the folder can't be opened; only a sheet that fails to load ends up
    // in errors.
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting the paths makes the sheet come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    std::vector<Sprite> all;
    for (auto& file : files) {
        std::string error;
        auto sheet = SpriteSheet::LoadFile(file, error);
        if (!sheet) {
            errors.push_back(error);
            continue;
        }
        all.insert(all.end(), sheet->begin(), sheet->end());
    }
    return all;
}

Framebuffer SpriteGallery::ContactSheet(const std::vector<Sprite>& sprites, const PixelFont& font, int scale) {
    constexpr int kWidth = 960, kGap = 8;
    // Two pixels separate the sprite from its name.
    const int labelHeight = font.LineHeight() + 2;
    struct Cell {
        // Points into the caller's vector, which must stay unchanged until the drawing loop is
        // done.
        const Sprite* sprite;
        int x, y, w;
    };
    // Flow layout first, to know the height of the frame.
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0;
    for (auto& s : sprites) {
        // The label is not scaled, so a long name can be wider than its sprite. A 16-pixel sprite
        // at scale 2 with a 50-pixel name gets a cell 50 wide.
        int w = std::max(s.width * scale, font.MeasureWidth(s.name, 1));
        int h = s.height * scale + labelHeight;
        // Cells may reach x = 952: at x = 900 a width of 52 still fits and 53 wraps. The second
        // test keeps a cell wider than the row from wrapping when it is already first, which would
        // only leave an empty row.
        if (x + w > kWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        cells.push_back({&s, x, y, w});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // y is still the top of the last row, so that row's height is added here. With no sprites the
    // frame is 16 pixels tall, just the two gaps.
    Framebuffer fb = MakeFrame(kWidth, y + rowHeight + kGap);
    Painter p(fb);
    p.Clear(kBackground);
    for (auto& c : cells) {
        const Sprite& s = *c.sprite;
        const int sw = s.width * scale, sh = s.height * scale;
        // Centres the sprite in its cell: 32 pixels in a cell of 50 start 9 pixels in.
        const int sx = c.x + (c.w - sw) / 2;
        // The darker box shows the sprite's full extent, including its transparent margins.
        p.FillRect({sx, c.y, sw, sh}, Color::FromBytes(12, 12, 16));
        p.DrawSprite(s, At({sx, c.y, sw, sh}));
        p.DrawText(font, s.name, c.x + c.w / 2, c.y + sh + 2, Color::FromBytes(200, 204, 214), 1, TextAlign::Center);
    }
    return fb;
}

Framebuffer SpriteGallery::Battlefield(const SpriteLibrary& lib, const PixelFont& font) {
    Framebuffer fb = MakeFrame(Framebuffer::kWidth, Framebuffer::kHeight);
    Painter p(fb);
    p.Clear(kBackground);
    // The 26 x 26 field with its one-tile border, centred as the battle camera shows it.
    const int fx = (960 - 416) / 2, fy = (540 - 416) / 2;
    // Indexes -1 and 26 lie just outside the field, so only the surrounding ring is drawn.
    for (int i = -1; i <= 26; ++i)
        for (int j = -1; j <= 26; ++j)
            if (i < 0 || j < 0 || i == 26 || j == 26) Put(p, lib, "border", fx + i * 16, fy + j * 16);
    p.FillRect({fx, fy, 416, 416}, Color::FromBytes(kField.r, kField.g, kField.b));
    // One character per 16-pixel tile, a dot meaning empty. Each string needs 26 characters,
    // because the loop below reads that many without checking the length.
    const char* rows[] = {
        "..........................", "..BBBB..AA......BBBB......", "..BBBB..AA......BBBB..GG..",
        "..BB..........WWWW....GG..", "..BB....IIII..WWWW....GGGG", "........IIII..XXXX....GGGG",
        "..AAAA..IIII..........BB..", "..AAAA..IIII..OOOO....BB..", "..............OOOO........",
    };
    const int nRows = sizeof(rows) / sizeof(rows[0]);
    for (int r = 0; r < nRows; ++r)
        for (int k = 0; k < 26; ++k) {
            // The map starts four tiles down: row 0 is at y = 62 + 64 = 126.
            const int x = fx + k * 16, y = fy + (r + 4) * 16;
            switch (rows[r][k]) {
                case 'B':
                    // A brick tile is built from four pieces 8 pixels apart: q = 0 to 3 gives top
                    // left, top right, bottom left, bottom right.
                    for (int q = 0; q < 4; ++q) Put(p, lib, "tile_brick_piece", x + (q % 2) * 8, y + (q / 2) * 8);
                    break;
                case 'A': Put(p, lib, "tile_armor", x, y); break;
                case 'G': Put(p, lib, "tile_grass", x, y); break;
                case 'I': Put(p, lib, "tile_ice", x, y); break;
                // Alternate columns use the two water sprites, so both can be seen side by side.
                case 'W': Put(p, lib, k % 2 ? "tile_water_0" : "tile_water_1", x, y); break;
                case 'O': Put(p, lib, "tile_icewater", x, y); break;
                case 'X': Put(p, lib, "tile_gray", x, y); break;
                default: break;
            }
        }
    // A row of every tank facing each way, then effects, the base and bonuses.
    const char* dirs[] = {"up", "right", "down", "left"};
    // The map's nine rows end 13 tiles down, so starting at 14 leaves one tile free above the
    // tanks.
    int x = fx + 8, y = fy + 16 * 14;
    const std::vector<std::string> tanks = {"player_c1",    "player_c2",   "player_c3",   "player_c4",
                                            "enemy_t1",     "enemy_t2",    "enemy_t3",    "enemy_t4",
                                            "enemy_t1_red", "enemy_t4_h4", "enemy_t4_h3", "enemy_t4_h2"};
    // The facing steps with the index, so each tank appears once: tank 0 looks for
    // "player_c1_up_0", tank 1 for "player_c2_right_0", and tank 4 is back to up.
    for (size_t t = 0; t < tanks.size(); ++t)
        Put(p, lib, tanks[t] + "_" + dirs[t % 4] + "_0", x + static_cast<int>(t) * 34, y);
    y += 40;
    Put(p, lib, "spawn_star_1", x, y);
    // Later draws land on top, so the tank has to come before the shield at the same spot; the
    // next pair works the same way.
    Put(p, lib, "player_c2_up_0", x + 40, y);
    Put(p, lib, "shield_0", x + 40, y);
    Put(p, lib, "enemy_t1_down_1", x + 80, y);
    Put(p, lib, "pantone_0", x + 80, y);
    Put(p, lib, "bullet_up", x + 54, y - 8);
    Put(p, lib, "bullet_right", x + 130, y + 14);
    Put(p, lib, "explosion_small_1", x + 150, y + 8);
    Put(p, lib, "explosion_big_2", x + 180, y - 8);
    Put(p, lib, "score_300", x + 240, y + 12);
    Put(p, lib, "bonus_star", x + 270, y);
    Put(p, lib, "bonus_bomb", x + 310, y);
    Put(p, lib, "gameover_banner", fx + 208 - 32, fy + 40);
    // 384 is 416 - 32, which puts the base 32 pixels above the field's bottom edge.
    Put(p, lib, "eagle", fx + 192, fy + 384);
    Put(p, lib, "eagle_broken", fx + 240, fy + 384);
    // Two columns of ten, 10 pixels apart, starting 24 pixels right of the field: icon 3 is in the
    // second column, second row.
    for (int i = 0; i < 20; ++i) Put(p, lib, "hud_enemy_icon", fx + 440 + (i % 2) * 10, fy + 8 + (i / 2) * 10);
    Put(p, lib, "hud_player_icon", fx + 440, fy + 130);
    p.DrawText(font, "2", fx + 452, fy + 130, Color::White(), 1);
    Put(p, lib, "hud_flag", fx + 440, fy + 150);
    const char* buttons[] = {"button_life", "button_star", "button_shield", "button_shovel"};
    for (int i = 0; i < 4; ++i) Put(p, lib, buttons[i], 40, 120 + i * 44);
    Put(p, lib, "button_pause", 44, 40);
    Put(p, lib, "joy_base", 30, 400);
    Put(p, lib, "joy_knob", 46, 416);
    // The four knobs sit 24 pixels from a shared centre at (140, 444).
    Put(p, lib, "joy_pad_knob_up", 140, 420);
    Put(p, lib, "joy_pad_knob_left", 116, 444);
    Put(p, lib, "joy_pad_knob_right", 164, 444);
    Put(p, lib, "joy_pad_knob_down", 140, 468);
    Put(p, lib, "joy_fire", 870, 440);
    return fb;
}

}  // namespace iv::tools
