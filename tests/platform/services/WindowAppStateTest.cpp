// Window events as app states: leaving and returning reach the ad network's subscribers once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "ServicesRig.h"
#include "platform/services/WindowAppState.h"

namespace iv::test {

TEST(WindowAppStates, FocusAndMinimiseMeanBackgroundAndReturn) {
    ServicesRig rig;
    auto fakes = FakeServices::Install(rig.engine);
    std::vector<AppState> heard;
    fakes.ads->SubscribeAppStateChanged([&](AppState s) { heard.push_back(s); });
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    // Losing focus and then minimising is one trip away; a mouse move is none.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    for (const SDL_Event& e : {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), motion,
                               window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
        if (auto state = WindowAppState::FromEvent(e)) fakes.ads->AppStateChanged(*state);
        rig.Frame();
    }
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_STREQ(AppStateName(heard[0]), "Background");
}

}  // namespace iv::test
