// Drawing of the house-ad card and banner strip, and their claim on the input.
#include "platform/services/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Services.h"
#include "platform/ui/EventSystem.h"

namespace iv {

namespace {

// The card's palette follows the player tank's gold on the battle's dark ground.
constexpr Color kDim{0, 0, 0, 0.72f};
constexpr Color kShadow{0, 0, 0, 0.5f};
constexpr Color kCardGround = Color::FromBytes(24, 28, 38);
constexpr Color kGold = Color::FromBytes(244, 200, 60);
constexpr Color kDeepGold = Color::FromBytes(216, 154, 32);
constexpr Color kBrown = Color::FromBytes(90, 54, 6);
constexpr Color kBattleGround = Color::FromBytes(20, 20, 24);
constexpr Color kPanelEdge = Color::FromBytes(70, 72, 86);
constexpr Color kBodyText = Color::FromBytes(178, 186, 200);
constexpr Color kBarGround = Color::FromBytes(12, 14, 20);
constexpr Color kBarFill = Color::FromBytes(154, 98, 16);

// Rounds each of the four numbers on its own, halves away from zero: 10.5 becomes 11. Drawing and
// input claims both go through here, so they agree to the pixel.
PixelRect ToPixels(const ScreenRect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
            static_cast<int>(std::lround(r.h))};
}

// Takes `by` off every side, so width and height shrink by twice that. A 100 by 40 rectangle inset
// by 4 becomes 92 by 32.
PixelRect Inset(const PixelRect& r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

Color FromRgba(Rgba c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

// A frame `width` pixels thick just inside r.
void Outline(Painter& painter, const PixelRect& r, int width, Color colour) {
    // Top and bottom run the full width and the sides fit between them, so no corner pixel is
    // painted twice.
    painter.FillRect({r.x, r.y, r.w, width}, colour);
    painter.FillRect({r.x, r.y + r.h - width, r.w, width}, colour);
    painter.FillRect({r.x, r.y + width, width, r.h - 2 * width}, colour);
    painter.FillRect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, colour);
}

// Breaks text at spaces into lines of at most maxChars characters (a longer word stands alone).
std::vector<std::string> WrapWords(const std::string& text, size_t maxChars) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        // Steps over the space. For the last word this gives size + 1, which ends the loop.
        start = end + 1;
        // Two spaces in a row give an empty word; skipping it makes any run of spaces count as
        // one.
        if (word.empty()) continue;
        // The 1 is the joining space. With maxChars 10, "one two three" first collects "one two"
        // (7); adding "three" would make 7 + 1 + 5 = 13, so it starts a new line. An empty line
        // takes a word of any length, so no blank line is emitted before a long one.
        if (!line.empty() && line.size() + 1 + word.size() > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Dereferences the renderer without a check, so it must exist beforehand; Install tests for it
// before creating the view.
HouseAdView::HouseAdView(Engine& engine, const HouseAdNetwork& network)
    : engine(engine), network(network), render(*RenderSystem::Of(engine)) {
    // The overlay captures this, so the view must stay alive at the same address for as long as
    // the renderer may call it.
    render.AddOverlay([this](Painter& painter) { Draw(painter); });
}

HouseAdView* HouseAdView::Install(Engine& engine) {
    auto* services = engine.GetSystem<Services>();
    // The cast gives null when the engine's ads are of another kind, and Install then adds
    // nothing.
    auto* house = services ? dynamic_cast<const HouseAdNetwork*>(&services->ads()) : nullptr;
    if (!house || !RenderSystem::Of(engine)) return nullptr;
    auto& view = engine.AddSystem(std::make_unique<HouseAdView>(engine, *house));
    if (auto* events = EventSystem::Of(engine)) {
        // For the controls list: what a finger presses on the card and the strip.
        events->extraControls.push_back([house](std::vector<ControlArea>& out) {
            auto pixels = [](const ScreenRect& r) { return ToPixels(r); };
            if (house->screen().IsOpen()) {
                // The card covers every other control (the view claims the input).
                out.clear();
                // Listed only once closing is allowed, so the controls list never offers a close
                // that the ad would refuse.
                if (house->screen().closeEnabled()) out.push_back({"AdClose", pixels(HouseAdScreen::CloseHitArea())});
                out.push_back({"AdCard", pixels(HouseAdScreen::Card())});
            } else if (house->bannerStrip().Visible()) {
                out.push_back({"Banner", pixels(house->bannerStrip().HitArea())});
            }
        });
    }
    return &view;
}

void HouseAdView::FrameEnd() {
    auto* events = EventSystem::Of(engine);
    if (!events) return;
    // Only changes are written, so a claim someone else holds is left as it is.
    const bool all = network.screen().IsOpen();
    // claimedAll remembers what this view last wrote. The shared flag is touched only when the ad
    // opens or closes, not on every frame in between.
    if (all != claimedAll) {
        events->inputCaptured = all;
        claimedAll = all;
    }
    const HouseBannerStrip& strip = network.bannerStrip();
    std::optional<PixelRect> area;
    // An open full-screen ad already captures everything, so the strip's own claim is dropped
    // meanwhile and made again once the ad closes.
    if (!all && strip.Visible()) area = ToPixels(strip.HitArea());
    auto same = [](const PixelRect& a, const PixelRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    // Nothing to do when there was no claim and is none now, or when both exist and are equal. The
    // !area test comes before the dereferences, which are valid only when both hold a value.
    if (area.has_value() == claimedArea.has_value() && (!area || same(*area, *claimedArea))) return;
    auto& areas = events->capturedAreas;
    // Removes the old rectangle before adding the new one, so a strip that moves or changes size
    // does not leave a dead area behind. It is found by value, and one match at most is erased,
    // since other code may have entries in the same list.
    if (claimedArea)
        if (auto it = std::find_if(areas.begin(), areas.end(), [&](auto& r) { return same(r, *claimedArea); });
            it != areas.end())
            areas.erase(it);
    if (area) areas.push_back(*area);
    claimedArea = area;
}

void HouseAdView::Draw(Painter& painter) const {
    if (network.screen().IsOpen())
        DrawFullScreen(painter);  // it covers the banner, as the network's input does
    else if (network.bannerStrip().Visible())
        DrawBanner(painter);
}

void HouseAdView::DrawFullScreen(Painter& painter) const {
    painter.FillRect({0, 0, painter.frame().width, painter.frame().height}, kDim);
    const PixelRect card = ToPixels(HouseAdScreen::Card());
    // Later fills cover earlier ones, so the order matters: the shadow shows 8 pixels to the right
    // and below, then 4 pixels of gold edge and 2 of brown remain around the ground.
    painter.FillRect({card.x + 8, card.y + 8, card.w, card.h}, kShadow);
    painter.FillRect(card, kDeepGold);
    painter.FillRect(Inset(card, 4), kBrown);
    painter.FillRect(Inset(card, 6), kCardGround);
    DrawCardTexts(painter, card);
    // Spans 98 to 210 pixels below the card's top, between the level line at 66 and the headline
    // at 226. Moving one of these means checking the others.
    DrawBattlePicture(painter, {card.x + 100, card.y + 98, card.w - 200, 112});
    DrawCountdown(painter);
    DrawCloseButton(painter);
}

void HouseAdView::DrawCardTexts(Painter& painter, const PixelRect& card) const {
    const HouseAdScreen& screen = network.screen();
    const int middle = card.x + card.w / 2;
    // The "AD" tag every ad carries, so a house ad is never mistaken for the game's own screen.
    painter.FillRect({card.x + 14, card.y + 14, 34, 20}, kGold);
    // The tag starts at 14 and is 34 wide, so its centre is 14 + 17 = 31.
    Text(painter, "AD", card.x + 31, card.y + 17, kBattleGround, 2, TextAlign::Center);

    // The brown copy is a drop shadow and must be drawn before the gold one that partly covers it.
    Text(painter, "IRONVALE", middle + 4, card.y + 24, kBrown, 5, TextAlign::Center);
    Text(painter, "IRONVALE", middle, card.y + 20, kGold, 5, TextAlign::Center);
    Text(painter, "LEVEL " + std::to_string(screen.promotedLevel()), middle, card.y + 66, Color::White(), 3,
         TextAlign::Center);

    Text(painter, screen.Headline(), middle, card.y + 226, Color::White(), 2, TextAlign::Center);
    const PixelFont* font = render.font();
    const int lineHeight = font ? font->LineHeight() * 2 : 18;
    // The text is drawn at scale 2, so a character takes twice the font's advance. The 48 leaves
    // 24 pixels free at each side: a card 640 wide and an advance of 6 give 592 / 12 = 49
    // characters. Without a font Text draws nothing, and the fallback numbers merely keep the
    // layout arithmetic defined.
    const size_t maxChars = font ? static_cast<size_t>((card.w - 48) / (font->Advance() * 2)) : 40;
    int y = card.y + 252;
    for (const std::string& line : WrapWords(screen.Body(), maxChars)) {
        Text(painter, line, middle, y, kBodyText, 2, TextAlign::Center);
        y += lineHeight;
    }
}

// A corner of a battlefield: the player's tank firing at an enemy (or a bonus, on a rewarded ad)
// across a brick ring that guards the eagle.
void HouseAdView::DrawBattlePicture(Painter& painter, const PixelRect& area) const {
    painter.FillRect(area, kPanelEdge);
    const PixelRect ground = Inset(area, 2);
    painter.FillRect(ground, kBattleGround);
    const int bottom = ground.y + ground.h;
    const int middle = ground.x + ground.w / 2;

    // Scale 2: a brick piece is 16 pixels, a tank or the eagle 64.
    const int piece = 16, big = 64;
    // The ring is 16 + 64 + 16 = 96 pixels wide, so its left edge lies 48 left of the middle. Six
    // pieces make the top row and four on each side match the eagle's height of 64; the bottom
    // stays open against the ground's edge.
    const int ringLeft = middle - big / 2 - piece;
    for (int i = 0; i < 6; ++i) DrawArt(painter, "tile_brick_piece", ringLeft + i * piece, bottom - big - piece, 2);
    for (int i = 0; i < 4; ++i) {
        DrawArt(painter, "tile_brick_piece", ringLeft, bottom - big + i * piece, 2);
        DrawArt(painter, "tile_brick_piece", ringLeft + piece + big, bottom - big + i * piece, 2);
    }
    DrawArt(painter, "eagle", middle - big / 2, bottom - big, 2);

    // The armour row grows rightwards from 8 pixels inside the left edge, the grass row leftwards
    // from the right edge: 40 is the same 8 plus one 32-pixel step.
    for (int i = 0; i < 2; ++i) {
        DrawArt(painter, "tile_armor", ground.x + 8 + i * 32, ground.y + 6, 2);
        DrawArt(painter, "tile_grass", ground.x + ground.w - 40 - i * 32, ground.y + 6, 2);
    }
    // Both tanks use their "up" sprite. One quarter turn here and three for the enemy make them
    // point in opposite directions, towards each other.
    DrawArt(painter, "player_c1_up_0", ground.x + 12, bottom - big, 2, 1);
    DrawArt(painter, "bullet_up", ground.x + 12 + big + 14, bottom - big / 2 - 4, 2, 1);
    if (network.screen().kind() == AdKind::Rewarded)
        DrawArt(painter, "bonus_star", ground.x + ground.w - 12 - big, bottom - big, 2);
    else
        DrawArt(painter, "enemy_t1_up_0", ground.x + ground.w - 12 - big, bottom - big, 2, 3);
}

// A bar that fills as the countdown runs, with the countdown's words on it.
void HouseAdView::DrawCountdown(Painter& painter) const {
    const HouseAdScreen& screen = network.screen();
    const PixelRect bar = ToPixels(HouseAdScreen::CountdownBar());
    painter.FillRect(bar, kDeepGold);
    const PixelRect inside = Inset(bar, 2);
    painter.FillRect(inside, kBarGround);
    const double total = network.settings().For(screen.kind()).countdownSeconds;
    // With a total of 0 the bar is full at once and nothing is divided by zero. Otherwise, a 10
    // second countdown with 4 left gives 1 - 0.4 = 0.6 of the width. The clamp keeps the fill
    // inside the bar if the remaining time lies outside 0 to total.
    const double done = total > 0 ? std::clamp(1 - screen.countdownRemaining() / total, 0.0, 1.0) : 1.0;
    painter.FillRect({inside.x, inside.y, static_cast<int>(std::lround(inside.w * done)), inside.h}, kBarFill);
    Text(painter, screen.CountdownText(), bar.x + bar.w / 2, bar.y + 8, Color::White(), 2, TextAlign::Center);
}

void HouseAdView::DrawCloseButton(Painter& painter) const {
    const PixelRect button = ToPixels(HouseAdScreen::CloseButton());
    // One flag picks both the ink and the ground, so the frame, the X and the fill change
    // together.
    const bool enabled = network.screen().closeEnabled();
    const Color ink = FromRgba(enabled ? kCloseEnabledInk : kCloseDisabledInk);
    painter.FillRect(button, enabled ? kBrown : kCardGround);
    Outline(painter, button, 3, ink);
    const PixelFont* font = render.font();
    // The X is drawn at scale 4, so its height is four times the glyph's; half of what is left
    // over goes above it.
    const int h = font ? font->GlyphHeight() * 4 : 28;
    Text(painter, "X", button.x + button.w / 2, button.y + (button.h - h) / 2, ink, 4, TextAlign::Center);
}

void HouseAdView::DrawBanner(Painter& painter) const {
    const HouseBannerStrip& strip = network.bannerStrip();
    const PixelRect r = ToPixels(strip.Rect());
    // The strip touches either the top or the bottom of the screen. The gold line below goes on
    // the edge that faces the game.
    const bool atTop = r.y == 0;
    painter.FillRect(r, kCardGround);
    painter.FillRect({r.x, atTop ? r.y + r.h - 2 : r.y, r.w, 2}, kDeepGold);
    const int scale = r.h >= 24 ? 2 : 1;
    const PixelFont* font = render.font();
    const int textHeight = font ? font->GlyphHeight() * scale : 7 * scale;
    // The added 1 puts an odd spare pixel above the text: 63 high with text of 14 leaves 49, and
    // 50 / 2 = 25 go above.
    const int textY = r.y + (r.h - textHeight + 1) / 2;

    int x = r.x + 12;
    if (r.h >= 40) {
        DrawArt(painter, "player_c1_up_0", x, r.y + (r.h - 32) / 2, 1, 1);
        x += 44;
    }
    const int advance = font ? font->Advance() * scale : 6 * scale;
    // Four advances for the four letters of PLAY, plus 7 pixels of padding at each side.
    const int pillW = 4 * advance + 14, pillH = textHeight + 10;
    const PixelRect pill{r.x + r.w - 12 - pillW, r.y + (r.h - pillH) / 2, pillW, pillH};
    // The game's name in gold, the rest of the line in white, shortened where the strip is too
    // narrow for it (the tall screen).
    const size_t room = static_cast<size_t>(std::max(0, (pill.x - 12 - x) / std::max(1, advance)));
    const std::string line = strip.TextFitting(room);
    // With no space in the line, find gives npos; min turns that into the line's length, so the
    // whole line is gold and the second substr gets a valid position instead of throwing.
    const size_t split = std::min(line.find(' '), line.size());
    Text(painter, line.substr(0, split), x, textY, kGold, scale);
    // Every character takes the same advance, so the white part starts exactly where the gold part
    // ends. Its leading spaces are kept.
    Text(painter, line.substr(split), x + static_cast<int>(split) * advance, textY, Color::White(), scale);

    painter.FillRect(pill, kGold);
    Text(painter, "PLAY", pill.x + pill.w / 2, textY, kBattleGround, scale, TextAlign::Center);
}

void HouseAdView::DrawArt(Painter& painter, const std::string& name, int x, int y, int scale, int quarterTurns) const {
    SpritePtr sprite = render.sprites().Find(name);
    if (!sprite) return;
    // An odd number of quarter turns lays the sprite on its side, so width and height swap;
    // otherwise a sprite that is not square would be stretched.
    const bool sideways = quarterTurns % 2 != 0;
    const int w = (sideways ? sprite->height : sprite->width) * scale;
    const int h = (sideways ? sprite->width : sprite->height) * scale;
    SpriteDraw how;
    how.dest = {x, y, w, h};
    how.quarterTurns = quarterTurns;
    painter.DrawSprite(*sprite, how);
}

void HouseAdView::Text(Painter& painter, const std::string& text, int x, int y, Color colour, int scale,
                       TextAlign align) const {
    if (const PixelFont* font = render.font()) painter.DrawText(*font, text, x, y, colour, scale, align);
}

}  // namespace iv
