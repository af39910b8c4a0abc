// Message boxes: each type shows its own page only, every button removes the box after its
// action (Close goes on with a tally, and does nothing more elsewhere), the store page is a
// setting, the update dialog stays after OK, and a box takes the keys and pointers of the
// screen under it.
#include <gtest/gtest.h>

#include "game/AppModule.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "scenes/MessageBoxTemplates.h"
#include "shell/MessageBox.h"
#include "shell/MessageBoxUpdate.h"
#include "shell/MessageInvitation.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// The scene is a parameter here, and rendering is off unless a test asks for it.
GameHarnessOptions InScene(const std::string& scene, bool render = false) {
    GameHarnessOptions o;
    o.scene = scene;
    o.render = render;
    return o;
}

// The two extra frames let the scene's objects start before a box is opened over them.
void BootInto(GameHarness& g) {
    g.Boot();
    g.t.RunFrames(2);
}

// Opens a box the way the game does.
MessageBox& Open(GameHarness& g, MessageTypes type, const std::string& text) {
    // The box is made through the app module, so its type and text travel the same way as in play.
    // The loop then skips boxes already on their way out, and with several left it takes the last
    // in the object list.
    Modules::Of(g.t.engine()).app->ShowMessage(type, text);
    GameObject* box = nullptr;
    for (auto& o : g.t->Objects())
        if (o && o->name == "MessageBox(Clone)" && !o->IsBeingDestroyed()) box = o.get();
    EXPECT_NE(box, nullptr);
    return *box->GetComponent<MessageBox>();
}

// A missing page counts as not shown. The hierarchy is asked, not the page's own flag, so a page
// under a switched-off parent is not shown either.
bool Shows(const ObjectRef& page) { return page && page->activeInHierarchy(); }

std::string TextOf(const ObjectRef& o) { return o->GetComponent<UIText>()->text; }

// Adds 1 for each match, as a bool counts as 0 or 1. Unlike Open, it also counts boxes still being
// destroyed, so the tests run a frame after a press before they expect 0.
int Boxes(GameHarness& g) {
    int n = 0;
    for (auto& o : g.t->Objects()) n += o && o->name == "MessageBox(Clone)";
    return n;
}

// All four pages are checked for every type, so a page left on beside the right one fails too. The
// value 9 names no type and stands for an unknown one, which must still give a box that can be
// read and closed.
TEST(MessageBoxes, EachTypeShowsItsOwnPageOnly) {
    struct Case {
        MessageTypes type;
        const char* page;
    };
    for (Case c : {Case{MessageTypes::Standart, "standart"}, Case{MessageTypes::ClassicGameComplete, "complete"},
                   Case{MessageTypes::Update, "update"}, Case{MessageTypes::Invitation2Players, "invitation"},
                   Case{static_cast<MessageTypes>(9), "standart"}}) {  // unknown: the plain page
        GameHarness g(InScene("1_Menu"));
        BootInto(g);
        MessageBox& box = Open(g, c.type, "Ann");
        const std::string page = c.page;
        EXPECT_EQ(Shows(box.standartContainer), page == "standart") << static_cast<int>(c.type);
        EXPECT_EQ(Shows(box.classicGameCompleteContainer), page == "complete") << static_cast<int>(c.type);
        EXPECT_EQ(Shows(box.updateContainer), page == "update") << static_cast<int>(c.type);
        EXPECT_EQ(Shows(box.invitationContainer), page == "invitation") << static_cast<int>(c.type);
        if (page == "standart") {
            EXPECT_EQ(TextOf(box.standartText), "Ann");
            // Its button is the way out.
            ObjectRef object(box.gameObject());
            auto* ok = box.standartContainer->GetComponentInChildren<UIButton>();
            ASSERT_NE(ok, nullptr);
            ok->onClick.Invoke();
            g.t.RunFrames(1);
            // The reference turns false once its object is destroyed, so it can be tested after
            // the box has gone; the box itself must not be touched any more.
            EXPECT_FALSE(object) << static_cast<int>(c.type);
        }
        if (page == "invitation") {
            EXPECT_EQ(TextOf(box.invitationText), "PLAYER Ann INVITES YOU TO PLAY");
        }
    }
}

// Close leads on from the tally after a classic game. In the menu there is nothing to go on to, so
// neither a scene nor a page may be opened.
TEST(MessageBoxes, CloseOutsideTheTallyOnlyRemovesTheBox) {
    GameHarness g(InScene("1_Menu"));
    BootInto(g);
    MessageBox& box = Open(g, MessageTypes::ClassicGameComplete, "");
    g.t.RunFrames(1);
    const size_t others = g.t->Objects().size();
    // The name of the active scene cannot reveal a reload of the same scene, but the frame of its
    // last load can: it has to stay unchanged.
    const int64_t loaded = g.t->SceneLoadedFrame();
    box.Button_Push("Close");
    g.t.RunFrames(2);
    EXPECT_EQ(Boxes(g), 0);
    EXPECT_EQ(g.t->ActiveScene(), "1_Menu");
    EXPECT_EQ(g.t->SceneLoadedFrame(), loaded);
    EXPECT_LT(g.t->Objects().size(), others) << "only the box went";
    EXPECT_TRUE(g.fakes.application->openedUrls.empty());
}

// Button_Push acts on the name it is given, whatever page is showing, so one box type can serve
// for all the names. An unknown name has no action but still removes the box, which keeps the
// player from being stuck behind it.
TEST(MessageBoxes, EveryButtonDoesItsPartAndRemovesTheBox) {
    struct Case {
        const char* button;
        bool opensStore;
        const char* request;  // the record prepared, "" for none
    };
    for (Case c : {Case{"UpdateGame", true, ""}, Case{"UseOldGame", false, ""},
                   Case{"Start2PlayersGame", false, "Start2PlayersGame"},
                   Case{"Decline2PlayersGameInvitation", false, "RejectInvitation"}, Case{"NoSuchButton", false, ""}}) {
        GameHarness g(InScene("1_Menu"));
        BootInto(g);
        MessageBox& box = Open(g, MessageTypes::Update, "");
        box.Button_Push(c.button);
        // The prepared record is read before the next frame runs, because the box that holds it is
        // destroyed then.
        EXPECT_EQ(box.lastPreparedMessage.requestType, c.request) << c.button;
        g.t.RunFrames(1);
        EXPECT_EQ(Boxes(g), 0) << c.button;
        const std::vector<std::string> opened =
            c.opensStore ? std::vector<std::string>{g.fakes.application->storePage} : std::vector<std::string>{};
        EXPECT_EQ(g.fakes.application->openedUrls, opened) << c.button;
    }
}

// The page is emptied before the boot. The update button must then skip the opening but still take
// the box away.
TEST(MessageBoxes, WithoutAStorePageNothingIsOpened) {
    GameHarness g(InScene("1_Menu"));
    g.fakes.application->storePage = "";
    BootInto(g);
    MessageBox& box = Open(g, MessageTypes::Update, "");
    box.Button_Push("UpdateGame");
    g.t.RunFrames(1);
    EXPECT_EQ(Boxes(g), 0);
    EXPECT_TRUE(g.fakes.application->openedUrls.empty());
}

// Unlike the boxes above, this dialog survives its main button: two presses of OK open the store
// page twice, and only Cancel removes it.
TEST(MessageBoxes, TheUpdateDialogStaysAfterOkAndGoesOnCancel) {
    GameHarness g(InScene("1_Menu"));
    BootInto(g);
    GameObject* o = g.t->Instantiate(scenes::kMessageBoxUpdateTemplate);
    ASSERT_NE(o, nullptr);
    ObjectRef dialog(*o);
    auto* update = o->GetComponent<MessageBoxUpdate>();
    update->Button_Ok();
    update->Button_Ok();
    g.t.RunFrames(1);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(g.fakes.application->openedUrls.size(), 2u);
    update->Button_Cancel();
    g.t.RunFrames(1);
    EXPECT_FALSE(dialog);

    GameObject* invitation = g.t->Instantiate(scenes::kMessageInvitationTemplate);
    ASSERT_NE(invitation, nullptr);
    auto* invite = invitation->GetComponent<MessageInvitation>();
    invite->SetMessageCaption("Ann");
    EXPECT_EQ(TextOf(invite->messageCaption), "PLAYER Ann INVITES YOU TO PLAY");

    // Both of the invitation's buttons close it: there is no two-player game to go to.
    for (const char* name : {"ButtonStart", "ButtonCancel"}) {
        GameObject* shown = g.t->Instantiate(scenes::kMessageInvitationTemplate);
        ASSERT_NE(shown, nullptr);
        ObjectRef ref(*shown);
        g.t.RunFrames(1);
        // The button is found by name among this invitation's own children, because other objects
        // in the scene may bear the same name. The invitation opened above is still there, for
        // one.
        UIButton* button = nullptr;
        for (auto* b : shown->GetComponentsInChildren<UIButton>())
            if (b->gameObject().name == name) button = b;
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
        g.t.RunFrames(1);
        EXPECT_FALSE(ref) << name;
    }
}

// While a box is up, selection and presses belong to it. The test walks through all three ways to
// reach a button: moving the selection, pointing and Enter.
TEST(MessageBoxes, ABoxTakesKeysAndPointersUntilItIsClosed) {
    GameHarness g(InScene("1_Menu", true));
    BootInto(g);
    MessageBox& box = Open(g, MessageTypes::Update, "");
    ObjectRef boxObject(box.gameObject());
    g.t.RunFrames(1);
    EventSystem* events = EventSystem::Of(g.t.engine());
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "ButtonUpdate") << "its first button is selected";
    // A key is held for one frame and released for one, so the game sees a separate press and
    // release and the next call counts as a new press.
    auto key = [&](Key k) {
        g.t->input().PressKey(k);
        g.t.RunFrames(1);
        g.t->input().ReleaseKey(k);
        g.t.RunFrames(1);
    };
    key(Key::Right);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "ButtonLater");
    // A press outside its buttons does nothing; one on a button answers it.
    g.t->input().PointerDown(0, 40, 40);
    g.t.RunFrames(1);
    g.t->input().PointerUp(0, 40, 40);
    g.t.RunFrames(1);
    EXPECT_TRUE(boxObject);
    // The position comes from the laid-out button, so the test does not depend on where the box
    // stands. Ten pixels in from its corner is inside the button; the earlier press at 40, 40 is
    // outside both.
    const PixelRect r = RectTransform::FrameOf(*box.updateContainer->FindChild("ButtonUpdate")).ScreenRect();
    g.t->input().PointerDown(0, static_cast<float>(r.x + 10), static_cast<float>(r.y + 10));
    g.t.RunFrames(1);
    g.t->input().PointerUp(0, static_cast<float>(r.x + 10), static_cast<float>(r.y + 10));
    g.t.RunFrames(2);
    EXPECT_FALSE(boxObject);
    // Exactly one opening shows that the press at 40, 40 did nothing and that a press with its
    // release counts as one click.
    EXPECT_EQ(g.fakes.application->openedUrls.size(), 1u);

    // Enter answers the selected button of a new box.
    MessageBox& second = Open(g, MessageTypes::Standart, "HELLO");
    // Enter is pressed without selecting anything first, so the new box must have taken the
    // selection for its own button after the first box went.
    ObjectRef secondObject(second.gameObject());
    g.t.RunFrames(1);
    key(Key::Enter);
    EXPECT_FALSE(secondObject);
}

}  // namespace
}  // namespace iv
