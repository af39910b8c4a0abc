// Every control answers with one of the interface's own sounds, through the audio module: a move
// of the highlight ticks (sndMenu_Move), a press clicks (sndMenu_1), a painted cell of the
// editor ticks; a control that plays a sound of its own in that frame is not doubled.
#include <gtest/gtest.h>

#include "game/AudioModule.h"
#include "game/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/EventSystem.h"
#include "support/GameHarness.h"

namespace iv::test {

namespace {
// How many sounds of the clip are playing now.
int Playing(GameHarness& g, const char* clip) {
    int n = 0;
    for (AudioSource* s : g.t->FindObjectsOfType<AudioSource>())
        if (s->isPlaying() && s->clip && s->clip->name == clip) ++n;
    return n;
}

void Tap(GameHarness& g, Key key) {
    g.t->input().PressKey(key);
    g.t.RunFrames(1);
    g.t->input().ReleaseKey(key);
    g.t.RunFrames(1);
}
}  // namespace

TEST(ControlSounds, MovesAndPressesOfEveryScreenAnswerWithTheInterfaceSounds) {
    struct Case {
        const char* scene;
        bool inSettings;  // the settings panel open, its first control highlighted
        Key key;
        const char* clip;
    };
    const bool nothing = false, settings = true;
    for (const Case& c : {
             Case{"1_Menu", nothing, Key::Down, "sndMenu_Move"},
             Case{"1_Menu", nothing, Key::Enter, "sndMenu_1"},  // 1 PLAYER
             Case{"1_Menu", settings, Key::Down, "sndMenu_Move"}, Case{"1_Menu", settings, Key::Enter, "sndMenu_1"},
             Case{"2_SelectLevel", nothing, Key::Right, "sndMenu_Move"},
             Case{"2_SelectLevel", nothing, Key::Enter, "sndMenu_1"},  // level 1
             Case{"5_Editor", nothing, Key::Enter, "sndMenu_Move"},    // a brick painted under the cursor
         }) {
        SCOPED_TRACE(std::string(c.scene) + " " + KeyName(c.key) + " " + c.clip);
        GameHarnessOptions o;
        o.scene = c.scene;
        o.render = true;  // the event system comes with the pictures
        GameHarness g(o);
        g.Boot();
        g.t.RunSeconds(3);  // past the menu's opening
        if (c.inSettings) {
            EventSystem::Of(g.t.engine())->SetSelectedGameObject(g.t->Find("SettingsButton"));
            Tap(g, Key::Enter);
        }
        g.t.RunSeconds(0.6);
        ASSERT_EQ(Playing(g, "sndMenu_Move") + Playing(g, "sndMenu_1"), 0);
        g.t->input().PressKey(c.key);
        g.t.RunFrames(1);
        g.t->input().ReleaseKey(c.key);
        EXPECT_EQ(Playing(g, c.clip), 1);
    }
}

TEST(ControlSounds, AControlWithASoundOfItsOwnIsNotDoubled) {
    GameHarnessOptions o;
    o.scene = "1_Menu";
    o.render = true;
    GameHarness g(o);
    g.Boot();
    g.t.RunSeconds(3);
    EventSystem& events = *EventSystem::Of(g.t.engine());
    AudioModule& audio = *Modules::Of(g.t.engine()).audio;
    GameObject& control = g.t->CreateObject("Control");
    // Its own sound in the same frame: the module leaves the press alone.
    audio.PlaySoundGeneral(audio.sndSFX_Coin, 1);
    events.onControlPressed(control);
    EXPECT_EQ(Playing(g, "sndMenu_1"), 0);
    g.t.RunFrames(1);
    events.onControlPressed(control);
    EXPECT_EQ(Playing(g, "sndMenu_1"), 1) << "a later frame's press clicks";
}

}  // namespace iv::test
