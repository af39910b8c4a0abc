// MenuOpening: the menu's opening animation. While the animator of its object plays the opening
// state, each entry slides from an offset to where the scene put it, in its own share of the
// state's time; at any other time everything stands where the scene put it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace iv {

class MenuOpening : public Component {
public:
    struct Entry {
        ObjectRef object;
        Vec2 from;        // offset at the start, canvas pixels
        float start = 0;  // share of the opening at which it starts moving
        float end = 1;    // share at which it has arrived
    };
    std::vector<Entry> entries;
    std::string openingState = "Opening";
    std::string waitingState = "Start";  // before the animator has chosen: held at the start

    void Start() override;
    void LateUpdate() override;
    // Share of the opening played: 0 .. 1, and 1 when it is not playing.
    float Progress() const;

private:
    std::vector<Vec3> rest;
};

}  // namespace iv
