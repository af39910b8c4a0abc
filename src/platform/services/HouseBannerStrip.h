// What the house banner shows: a strip as wide as the screen at its bottom, present while a
// loaded banner is shown. Its PLAY pill is where a finger aims; the whole strip answers.
#pragma once

#include <memory>
#include <string>

#include "platform/services/HouseAdScreen.h"

namespace iv {

class BannerView;

class HouseBannerStrip {
public:
    void Track(const std::shared_ptr<BannerView>& banner) { tracked = banner; }
    void Forget(const BannerView& banner);
    std::shared_ptr<BannerView> banner() const { return tracked.lock(); }
    // Shown, loaded and not destroyed.
    bool Visible() const;
    // At least a finger's height (the controls' 62 pixels, 44 CSS pixels on a phone) however
    // thin the banner's own size, so what a finger presses is what it sees.
    ScreenRect Rect() const;
    // Where a finger presses the strip: all of it.
    ScreenRect HitArea() const { return Rect(); }
    static constexpr float kFingerPixels = 62;
    // The level the strip promotes: the player's next one.
    void SetPromotedLevel(int level) { promoted = level; }
    int promotedLevel() const { return promoted; }
    std::string Text() const {
        return "IRONVALE  -  175 levels, one eagle. Level " + std::to_string(promoted) + " is next!";
    }
    // The line in at most `room` characters (the tall screen's strip holds fewer): the whole of
    // it, else the game's name with the level, else that cut at a word.
    std::string TextFitting(size_t room) const {
        std::string line = Text();
        if (line.size() <= room) return line;
        line = "IRONVALE  -  Level " + std::to_string(promoted) + " is next!";
        if (line.size() <= room) return line;
        const size_t cut = line.rfind(' ', room);
        line.resize(cut == std::string::npos ? room : cut);
        return line;
    }
    bool HitBy(float x, float y) const { return Visible() && HitArea().Contains(x, y); }

private:
    std::weak_ptr<BannerView> tracked;
    int promoted = 1;
};

}  // namespace iv
