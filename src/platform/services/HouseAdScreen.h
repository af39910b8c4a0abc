// What a full-screen house ad shows, for the view that draws it and for input: a promotion card
// for one of the game's own levels, a countdown and a close button. Interstitials and app-open
// ads can be closed once the countdown has run out; a rewarded ad can be closed at any time but
// earns its reward only when the countdown has run out while it was on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/AdTypes.h"

namespace iv {

class FullScreenAd;
struct InputState;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class HouseAdScreen {
public:
    // Logical pixels of the wide 960 x 540 screen.
    static constexpr ScreenRect kCard{180, 80, 600, 380};
    static constexpr ScreenRect kCloseButton{892, 16, 52, 52};
    // The same on the tall 540 x 960 screen.
    static constexpr ScreenRect kPortraitCard{12, 250, 516, 420};
    static constexpr ScreenRect kPortraitCloseButton{472, 16, 52, 52};
    // Those of the screen's shape in force.
    static ScreenRect Card();
    static ScreenRect CloseButton();
    // Where a press closes: the button grown to a finger's size (62 pixels a side).
    static ScreenRect CloseHitArea();
    // The countdown bar along the card's foot. Once it reads "Close" or "Reward earned" it is a
    // way out like the close button; before that a press on it does nothing. It is never a click.
    static constexpr ScreenRect kCountdownBar{kCard.x + (kCard.w - 360) / 2, kCard.y + kCard.h - 56, 360, 30};
    // The bar on the card of the screen's shape in force.
    static ScreenRect CountdownBar();

    enum class Action { None, Close, Click };

    void Open(std::shared_ptr<FullScreenAd> ad, double countdownSeconds, int promotedLevel, int64_t frame);
    void Close();
    bool IsOpen() const { return current != nullptr; }
    const std::shared_ptr<FullScreenAd>& ad() const { return current; }
    AdKind kind() const { return adKind; }

    // Real seconds; returns true in the call in which the countdown runs out.
    bool Advance(double realSeconds);
    double countdownRemaining() const { return remaining; }
    bool countdownDone() const { return remaining <= 0; }
    bool closeEnabled() const { return IsOpen() && (adKind == AdKind::Rewarded || countdownDone()); }
    // A press on the close button (or Escape, or the pad's Back) closes when allowed, and so does
    // one on the countdown bar once its countdown has run out; a press on the rest of the card is
    // a click. Input of the frame in which the ad opened is not the player's answer to it, so it
    // is ignored.
    Action HandleInput(const InputState& input, int64_t frame) const;

    int promotedLevel() const { return level; }
    std::string Headline() const;
    std::string Body() const;
    // "Close in 3", "Close", "Reward in 7", "Reward earned".
    std::string CountdownText() const;

private:
    std::shared_ptr<FullScreenAd> current;
    AdKind adKind = AdKind::Interstitial;
    double remaining = 0;
    int level = 1;
    int64_t openedFrame = 0;
};

}  // namespace iv
