// Full-screen house-ad state.
#include "platform/services/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/input/InputState.h"
#include "platform/services/FullScreenAd.h"

namespace iv {

// Keeps the state of the one full-screen ad on show and turns presses into actions without
// carrying them out. Open sets the countdown, Advance runs it down, and HandleInput reads it to
// decide whether a press closes, clicks or does nothing; the caller acts on that and calls Close.
// Layout is worked out per call from the screen's present shape.
void HouseAdScreen::Open(std::shared_ptr<FullScreenAd> ad, double countdownSeconds, int promotedLevel, int64_t frame) {
    adKind = ad->kind();
    current = std::move(ad);
    remaining = countdownSeconds;
    level = promotedLevel;
    openedFrame = frame;
}

void HouseAdScreen::Close() { current.reset(); }

ScreenRect HouseAdScreen::Card() { return Screen::Portrait() ? kPortraitCard : kCard; }

ScreenRect HouseAdScreen::CloseButton() { return Screen::Portrait() ? kPortraitCloseButton : kCloseButton; }

ScreenRect HouseAdScreen::CountdownBar() {
    const ScreenRect card = Card();
    // Centred on the card, 56 above its foot: the wide card gives x 180 + 120 = 300 and y 80 + 380
    // - 56 = 404.
    return {card.x + (card.w - 360) / 2, card.y + card.h - 56, 360, 30};
}

ScreenRect HouseAdScreen::CloseHitArea() {
    constexpr float kFinger = 62;
    const ScreenRect b = CloseButton();
    // A 52 pixel button grows by 5 on each side to 62; the floor of zero keeps a larger one from
    // shrinking.
    const float grow = std::max(0.0f, (kFinger - b.w) * 0.5f);
    return {b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow};
}

bool HouseAdScreen::Advance(double realSeconds) {
    if (!IsOpen() || remaining <= 0) return false;
    remaining -= realSeconds;
    // Repeated subtraction can leave a tiny remainder, which counts as run out; setting exact zero
    // then makes countdownDone agree, and later calls return false.
    if (remaining > 1e-9) return false;
    remaining = 0;
    return true;
}

HouseAdScreen::Action HouseAdScreen::HandleInput(const InputState& input, int64_t frame) const {
    if (!IsOpen() || frame <= openedFrame) return Action::None;
    if (closeEnabled() && (input.Pressed(Key::Escape) || input.padBackPressed)) return Action::Close;
    for (const Pointer& p : input.pointers) {
        if (!p.pressed) continue;
        if (CloseHitArea().Contains(p.x, p.y)) return closeEnabled() ? Action::Close : Action::None;
        // Tested before the card, which contains the bar, or a press here would be a click. A
        // rewarded ad is closable from the start, hence the separate countdownDone test.
        if (CountdownBar().Contains(p.x, p.y)) return closeEnabled() && countdownDone() ? Action::Close : Action::None;
        if (Card().Contains(p.x, p.y)) return Action::Click;
    }
    return Action::None;
}

std::string HouseAdScreen::Headline() const {
    switch (adKind) {
        case AdKind::Rewarded: return "Watch to the end for your reward";
        case AdKind::AppOpen: return "Welcome back to Ironvale";
        default: return "Level " + std::to_string(level) + " is waiting";
    }
}

std::string HouseAdScreen::Body() const {
    return "Brick, steel and water: hold the eagle on level " + std::to_string(level) + " of 175.";
}

std::string HouseAdScreen::CountdownText() const {
    // Rounds up, so 2.1 reads 3; the small subtraction stops a hair over 3 from reading 4.
    int seconds = static_cast<int>(std::ceil(remaining - 1e-9));
    if (adKind == AdKind::Rewarded) return countdownDone() ? "Reward earned" : "Reward in " + std::to_string(seconds);
    return countdownDone() ? "Close" : "Close in " + std::to_string(seconds);
}

}  // namespace iv
