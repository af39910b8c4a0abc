// Draws the house ads over everything else and keeps the UI under them from taking their input.
//
// While a full-screen house ad is open the game is dimmed and a promotion card for one of the
// game's own levels covers it: title, level, a small battle picture, the ad's texts, its countdown
// and a close button that looks disabled until the ad may be closed. While a loaded banner is
// shown and no full-screen ad covers it, a thin promotion strip lies at the bottom of the screen.
// The drawing is an overlay of the RenderSystem, so no game canvas can end up on top of it.
#pragma once

#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/render/Painter.h"

namespace iv {

class Engine;
class HouseAdNetwork;
class RenderSystem;

class HouseAdView : public EngineSystem {
public:
    // The engine must have a RenderSystem already; the network must outlive the view (both are
    // engine systems, or owned by one).
    HouseAdView(Engine& engine, const HouseAdNetwork& network);

    // Adds the view when the engine's ads are house ads and it has a renderer; null otherwise.
    static HouseAdView* Install(Engine& engine);

    // Claims the input for the next frame according to what this frame showed.
    void FrameEnd() override;

    // Colours that tell the close button's states apart (its frame and its X).
    static constexpr Rgba kCloseEnabledInk{255, 240, 160, 255};
    static constexpr Rgba kCloseDisabledInk{96, 100, 112, 255};

private:
    void Draw(Painter& painter) const;
    void DrawFullScreen(Painter& painter) const;
    void DrawCardTexts(Painter& painter, const PixelRect& card) const;
    void DrawBattlePicture(Painter& painter, const PixelRect& area) const;
    void DrawCountdown(Painter& painter) const;
    void DrawCloseButton(Painter& painter) const;
    void DrawBanner(Painter& painter) const;
    // The named sprite scaled by a whole factor with its top-left at (x, y); nothing when missing.
    void DrawArt(Painter& painter, const std::string& name, int x, int y, int scale, int quarterTurns = 0) const;
    void Text(Painter& painter, const std::string& text, int x, int y, Color colour, int scale,
              TextAlign align = TextAlign::Left) const;

    Engine& engine;
    const HouseAdNetwork& network;
    RenderSystem& render;
    bool claimedAll = false;
    std::optional<PixelRect> claimedArea;
};

}  // namespace iv
