// The two-player menu: the friend line's five modes, the rating window, and the way back.
#include <gtest/gtest.h>

#include "game/GameSession.h"
#include "game/Modules.h"
#include "game/UserProfileModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "shell/Classic2PlayersMenu.h"
#include "shell/FriendLineUnit.h"
#include "shell/RatingTable.h"
#include "shell/WindowOpener.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Boots the two-player menu in a game harness, works its buttons or calls the friend line's
// methods, and compares what shows with what is expected. The fixture boots the scene and runs two
// frames before a test touches it. Its helper lists the line's active elements as one string, so a
// mode is checked by the whole set that shows and a leftover element fails the test. Button
// presses that open a window, a page or a scene are followed by a run of frames before the result
// is read.
struct TwoPlayers {
    // The initializer runs before the constructor body, so Options() is static and needs nothing
    // from the half-built fixture.
    GameHarness g{Options()};
    static GameHarnessOptions Options() {
        GameHarnessOptions o;
        o.scene = "1_Menu2Players";
        o.render = true;  // the event system, for the selection
        return o;
    }
    TwoPlayers() {
        g.Boot();
        g.t.RunFrames(2);
    }
    FriendLineUnit& line() { return *g.t->FindObjectOfType<FriendLineUnit>(); }
    // The names of the line's elements that show, in the line's order.
    std::string Shown() {
        FriendLineUnit& l = line();
        std::string out;
        // This order fixes the order of names in the result, so expected strings must follow it:
        // nick, id, label, info, the buttons, the two status marks, and cancel last.
        for (GameObject* o :
             {&l.nickText->gameObject(), &l.idText->gameObject(), l.idTextLabel.Get(), &l.infoText->gameObject(),
              l.playButton.Get(), l.requestButton.Get(), l.acceptButton.Get(), l.declineButton.Get(),
              l.onlineStatus.Get(), l.offlineStatus.Get(), l.cancelButton.Get()})
            if (o->activeSelf()) out += (out.empty() ? "" : " ") + o->name;
        return out;
    }
    // The caption is a text below the button in the hierarchy, not on the button itself. The
    // result is dereferenced unchecked, so the button needs such a child.
    static UIText& TextOf(const ObjectRef& button) { return *button->GetComponentInChildren<UIText>(true); }
};

// One line goes through the modes in turn, so each expected string also proves that the elements
// of the mode before were hidden again.
TEST(FriendLine, EachModeShowsItsOwnElements) {
    TwoPlayers p;
    FriendLineUnit& l = p.line();
    EXPECT_EQ(p.Shown(), "InfoText") << "the scene's line: no online service";

    // Offline keeps the play button visible but changes its caption and colour and makes it
    // unpressable; the checks below take these one by one.
    l.MakeStandartLine("Kit", "17", false);
    EXPECT_EQ(p.Shown(), "NickText IdText IdLabel PlayButton OfflineStatus");
    EXPECT_EQ(TwoPlayers::TextOf(l.playButton).text, "OFFLINE");
    EXPECT_EQ(TwoPlayers::TextOf(l.playButton).color, FriendLineUnit::kOfflineTextColor);
    EXPECT_FALSE(l.playButton->GetComponent<UIButton>()->Interactable());
    EXPECT_EQ(l.nickText->text, "Kit");
    EXPECT_EQ(l.idText->text, "17");
    // The same line now goes from offline to online, which shows that the caption and the
    // pressable state changed above are put back.
    l.MakeStandartLine("Kit", "17", true);
    EXPECT_EQ(p.Shown(), "NickText IdText IdLabel PlayButton OnlineStatus");
    EXPECT_EQ(TwoPlayers::TextOf(l.playButton).text, "PLAY") << "back to the scene's text once online";
    EXPECT_TRUE(l.playButton->GetComponent<UIButton>()->Interactable());

    l.MakeSearchResult("Ann", "5", true, 0);
    EXPECT_EQ(p.Shown(), "NickText IdText IdLabel RequestButton OnlineStatus");
    EXPECT_EQ(TwoPlayers::TextOf(l.requestButton).text, "REQUESTED");
    EXPECT_FALSE(l.requestButton->GetComponent<UIButton>()->Interactable());
    // State 0 has just replaced the caption and disabled the button, so state 1 has to undo both
    // on the same line.
    l.MakeSearchResult("Ann", "5", true, 1);
    EXPECT_EQ(TwoPlayers::TextOf(l.requestButton).text, "ADD") << "state 1 keeps the template text";
    EXPECT_TRUE(l.requestButton->GetComponent<UIButton>()->Interactable());

    l.MakeNewFriendLine("Bo", "9", false);
    EXPECT_EQ(p.Shown(), "NickText IdText IdLabel AcceptButton DeclineButton OfflineStatus");

    l.MakeWaitLine();
    EXPECT_EQ(p.Shown(), "InfoText CancelButton");
    EXPECT_EQ(l.infoText->text, "WATING...");
    l.MakeInfoLine("No friends yet");
    EXPECT_EQ(p.Shown(), "InfoText CancelButton") << "hiding everything leaves the cancel button";
    EXPECT_EQ(l.infoText->text, "No friends yet");
}

TEST(FriendLine, AnInvitationWaitsAndTheOtherRequestsLeaveTheLineAsItIs) {
    TwoPlayers p;
    FriendLineUnit& l = p.line();
    l.MakeStandartLine("Kit", "17", true);
    EXPECT_EQ(l.personId, "17");
    // These four go straight to the method and must not switch the line to another mode.
    for (const char* request : {"AddFriend", "AcceptFriend", "DeclineFriend", "Cancel"}) l.SendFriendRequest(request);
    EXPECT_EQ(p.Shown(), "NickText IdText IdLabel PlayButton OnlineStatus");
    // The press goes through the button itself, so this also checks that the scene ties the play
    // button to the invitation.
    l.playButton->GetComponent<UIButton>()->Press();
    EXPECT_EQ(p.Shown(), "InfoText CancelButton");
}

TEST(RatingWindow, OpensOverTheMenuWithTheMainCameraAndClosesBackToItsButton) {
    TwoPlayers p;
    Engine& e = p.g.t.engine();
    e.Find("RatingButton")->GetComponent<UIButton>()->Press();
    // The window is looked up after a frame, once the press has had time to open it.
    p.g.t.RunFrames(1);
    auto* table = e.FindObjectOfType<RatingTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->table->text, RatingTable::kNoServer) << "no play server: the window says where ratings are";
    EXPECT_EQ(table->comCanvas->worldCamera.Get(), e.FindWithTag("MainCamera")->GetComponent<Camera>());
    EXPECT_EQ(EventSystem::Of(e)->currentSelectedGameObject()->name, "CloseButton");
    // The first window is still open here, so this press must not add a second one.
    e.Find("RatingButton")->GetComponent<UIButton>()->Press();
    p.g.t.RunFrames(1);
    EXPECT_EQ(e.FindObjectsOfType<RatingTable>().size(), 1u) << "one window at a time";
    table->BackButton();
    p.g.t.RunFrames(2);
    EXPECT_EQ(e.FindObjectOfType<RatingTable>(), nullptr);
    // The selection went into the window on opening and comes back to the button that opened it,
    // so keys and pads continue from the same place.
    EXPECT_EQ(EventSystem::Of(e)->currentSelectedGameObject()->name, "RatingButton");
}

TEST(TwoPlayersMenu, WithoutACommandLineTheNoServerLineNamesTheSettingsAlone) {
    const std::pair<bool, const char*> cases[] = {{true, Classic2PlayersMenu::kNoAddress},
                                                  {false, Classic2PlayersMenu::kNoAddressInSettings}};
    for (const auto& [commandLine, said] : cases) {
        TwoPlayers p;
        // The flag changes after the boot, so the message has to be chosen when the online page
        // opens, not while the scene loads.
        p.g.fakes.application->hasCommandLine = commandLine;
        p.g.t->Find("OnlineButton")->GetComponent<UIButton>()->Press();
        p.g.t.RunFrames(2);
        EXPECT_EQ(p.line().infoText->text, said) << (commandLine ? "a desktop" : "a page");
    }
}

TEST(TwoPlayersMenu, EscapeClosesTheWindowFirstThenGoesBackToTheMenu) {
    TwoPlayers p;
    Engine& e = p.g.t.engine();
    std::string error;
    // Escape is released between the two presses, so the second counts as a new press. The run of
    // 0.8 s takes in the press at 0.5 and stops before the one at 1.0; the further 0.4 s reach 1.2
    // and take in the second.
    auto script =
        InputScript::Parse("0.5 press Escape\n0.55 release Escape\n1.0 press Escape\n1.05 release Escape\n", error);
    ASSERT_TRUE(script) << error;
    p.g.t.Play(*script);
    e.Find("RatingButton")->GetComponent<UIButton>()->Press();
    p.g.t.RunSeconds(0.8);
    EXPECT_EQ(e.FindObjectOfType<RatingTable>(), nullptr);
    EXPECT_EQ(e.ActiveScene(), "1_Menu2Players");
    p.g.t.RunSeconds(0.4);
    EXPECT_EQ(e.ActiveScene(), "1_Menu");
}

TEST(TwoPlayersMenu, SameScreenStartsTheBattleOfTwoAndOnlineWithoutAServerSaysHowToSetOne) {
    TwoPlayers p;
    Engine& e = p.g.t.engine();
    EXPECT_NE(e.Find("SameScreenKeys"), nullptr);
    EXPECT_NE(e.Find("SameScreenKeys")->GetComponent<UIText>()->text.find("WASD"), std::string::npos);
    // ONLINE opens the online page; with no address its one line says how to set one.
    e.Find("OnlineButton")->GetComponent<UIButton>()->Press();
    p.g.t.RunFrames(2);
    auto& menu = *e.FindObjectOfType<Classic2PlayersMenu>();
    EXPECT_FALSE(menu.mainPage->activeSelf());
    EXPECT_TRUE(menu.onlinePage->activeSelf());
    ASSERT_EQ(menu.lines.size(), size_t(Classic2PlayersMenu::kLinesPerPage));
    FriendLineUnit& first = *menu.lines[0];
    // The line must be visible through its parents too, which proves that the page around it is
    // open; its own flag would not show that.
    EXPECT_TRUE(first.gameObject().activeInHierarchy());
    EXPECT_TRUE(first.infoText->gameObject().activeSelf());
    EXPECT_EQ(first.infoText->text, Classic2PlayersMenu::kNoAddress);
    EXPECT_FALSE(menu.lines[1]->gameObject().activeSelf()) << "one line for one message";
    GameObject* selected = EventSystem::Of(e)->currentSelectedGameObject();
    ASSERT_NE(selected, nullptr) << "keys and pads go on from the online page's SEARCH";
    EXPECT_EQ(selected->name, "SearchButton");
    // Its BACK (and Escape) returns to the two buttons.
    ASSERT_NE(e.Find("OnlineBackButton"), nullptr);
    e.Find("OnlineBackButton")->GetComponent<UIButton>()->Press();
    p.g.t.RunFrames(1);
    EXPECT_TRUE(menu.mainPage->activeSelf());
    EXPECT_FALSE(menu.onlinePage->activeSelf());
    // The two pages swap inside one scene, so going back must not load another.
    EXPECT_EQ(e.ActiveScene(), "1_Menu2Players");
    // SAME SCREEN: the battle of the player's level, with two tanks.
    Modules::Of(e).userProfile->playerMaxOpenedLevel = 3;
    // The profile's level is set before the press because the run takes it over at the start: 3 in
    // the profile gives level 3 in the run.
    e.Find("SameScreenButton")->GetComponent<UIButton>()->Press();
    p.g.t.RunFrames(3);
    EXPECT_EQ(e.ActiveScene(), "3_Game");
    EXPECT_EQ(GameSession::Of(e).battle.numberOfPlayers, 2);
    EXPECT_EQ(GameSession::Of(e).run.currentLevelNumber, 3);
    // Back on the main menu the next run is one player's again.
    e.LoadScene("1_Menu");
    p.g.t.RunFrames(3);
    // The battle left two players behind, and the main menu has to set the count back to one.
    EXPECT_EQ(GameSession::Of(e).run.players, 1);
}

}  // namespace
}  // namespace iv
