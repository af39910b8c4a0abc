/*
 * Builds the shell's modal dialogs and registers each builder as an engine template. A builder
 * receives the root object, lets Dialog add the canvas, shade and panel, puts the controlling
 * component on the root, and then adds pages and buttons. Control flows back from the buttons to
 * that component through a ComponentRef, while the component gets ObjectRefs to the pages and
 * texts it has to change. AddPage leaves a page hidden: the message box starts with all four
 * hidden, and the dialogs with a single page switch it on themselves.
 */
#include "scenes/MessageBoxTemplates.h"

#include "game/ConfirmDialog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"
#include "shell/EscapeButton.h"
#include "shell/MessageBox.h"
#include "shell/MessageBoxUpdate.h"
#include "shell/MessageInvitation.h"

namespace iv::scenes {

namespace {
constexpr Vec2 kPanelSize{576, 264};
// Leaves 10 pixels free on each side of the tall screen.
constexpr Vec2 kTallPanelSize{520, 300};  // the tall screen is 540 wide
// Measured from the panel's centre and used in both layouts: 44 pixels above the foot of the wide
// panel, 62 above that of the tall one.
constexpr float kButtonsY = -88;

// The dialog's canvas over every screen, the shade that keeps pointers off what is under it,
// and the framed panel; returns the panel.
GameObject& Dialog(GameObject& root) {
    Engine& e = root.engine();
    auto& canvas = root.AddComponent<Canvas>();
    // Above the battle's own overlays, whose pause menu is at 40, so a dialog can open over a
    // paused battle.
    canvas.sortingOrder = 100;
    canvas.modal = true;
    // The shade is made before the panel, so the panel lies over it. It has a size for each
    // layout, since 960 x 540 would leave the top and foot of a tall screen open.
    TallAt(AddBlock(e, root, "Shade", Color::FromBytes(4, 6, 12, 170), {0, 0}, {960, 540}, true).gameObject(), {0, 0},
           {540, 960});
    GameObject& panel = AddPanel(e, root, "Panel", {0, 0}, kPanelSize);
    TallPanel(panel, {0, 0}, kTallPanelSize);
    return panel;
}

// A page of the panel: an icon, a title and a text; hidden until its type is shown.
struct Page {
    // Plain pointers for use while a builder runs; what a component keeps is handed over as an
    // ObjectRef.
    GameObject* object;
    UIText* body;
};
Page AddPage(GameObject& panel, const std::string& name, const std::string& icon, const std::string& title,
             const std::string& body) {
    Engine& e = panel.engine();
    GameObject& page = e.CreateObject(name, &panel);
    // The page is as large as the panel and centred on it, so positions on the page are also
    // positions on the panel.
    page.AddComponent<RectTransform>().size = kPanelSize;
    TallAt(page, {0, 0}, kTallPanelSize);
    AddImage(e, page, "Icon", icon, {0, 80}, {48, 48});
    UIText& heading = AddLabel(e, page, "Title", {0, 36}, {kPanelSize.x - 40, 24}, 3);
    heading.text = title;
    heading.color = kValueColour;
    TallAt(heading.gameObject(), {0, 40}, {kTallPanelSize.x - 40, 24});
    UIText& text = AddLabel(e, page, "Text", {0, -16}, {kPanelSize.x - 56, 56}, 2);
    text.text = body;
    text.wrap = true;
    text.color = kTextColour;
    // The tall text is 480 wide instead of 520, so the same words may wrap into more lines; it
    // gets 76 pixels of height instead of 56.
    TallAt(text.gameObject(), {0, -18}, {kTallPanelSize.x - 40, 76});
    // Builders with one page must undo this, or their dialog opens with an empty panel.
    page.SetActive(false);
    return {&page, &text};
}

void BuildMessageBox(GameObject& root) {
    Engine& e = root.engine();
    GameObject& panel = Dialog(root);
    auto& box = root.AddComponent<MessageBox>();
    // The callbacks hold this reference rather than the box itself, and each tests it first, so a
    // press does nothing once the box is gone.
    ComponentRef<MessageBox> self(&box);
    // Makes a button's callback from the name that Button_Push will receive. The name is captured
    // by value because the callback outlives this call. These strings, not the object names, tell
    // the box which button was pressed, so they must match what it expects.
    auto push = [self](std::string name) {
        return [self, name] {
            if (self) self->Button_Push(name);
        };
    };

    Page plain = AddPage(panel, "StandartContainer", "dialog_icon_info", "MESSAGE", "");
    AddButton(e, *plain.object, "ButtonOk", "OK", {0, kButtonsY}, push("Ok"));
    box.standartContainer = ObjectRef(*plain.object);
    // The body was built empty, so the box needs the text object to fill it in. The invitation
    // below works the same way; the other two pages have fixed texts and hand over only the page.
    box.standartText = ObjectRef(plain.body->gameObject());

    Page complete = AddPage(panel, "ClassicGameCompleteContainer", "dialog_icon_trophy", "CONGRATULATIONS!",
                            "ALL 175 LEVELS ARE CLEARED AND THE EAGLE STANDS. THE MAPS GO ON, MIRRORED.");
    AddButton(e, *complete.object, "ButtonClose", "CLOSE", {0, kButtonsY}, push("Close"));
    box.classicGameCompleteContainer = ObjectRef(*complete.object);

    Page update = AddPage(panel, "UpdateContainer", "dialog_icon_update", "A NEW VERSION IS OUT",
                          "THE STORE HAS IT. UPDATE NOW OR PLAY ON?");
    AddButton(e, *update.object, "ButtonUpdate", "UPDATE", {-90, kButtonsY}, push("UpdateGame"));
    AddButton(e, *update.object, "ButtonLater", "LATER", {90, kButtonsY}, push("UseOldGame"));
    box.updateContainer = ObjectRef(*update.object);

    Page invitation = AddPage(panel, "InvitationContainer", "dialog_icon_invite", "TWO PLAYERS", "");
    AddButton(e, *invitation.object, "ButtonStart", "START", {-90, kButtonsY}, push("Start2PlayersGame"));
    AddButton(e, *invitation.object, "ButtonDecline", "DECLINE", {90, kButtonsY},
              push("Decline2PlayersGameInvitation"));
    box.invitationContainer = ObjectRef(*invitation.object);
    box.invitationText = ObjectRef(invitation.body->gameObject());
}

void BuildUpdateDialog(GameObject& root) {
    Engine& e = root.engine();
    GameObject& panel = Dialog(root);
    auto& dialog = root.AddComponent<MessageBoxUpdate>();
    ComponentRef<MessageBoxUpdate> self(&dialog);
    Page page = AddPage(panel, "Page", "dialog_icon_update", "A NEW VERSION IS OUT",
                        "THE STORE HAS A NEWER IRONVALE. UPDATE NOW?");
    // This dialog has one page with a fixed text, so its component needs no reference to either.
    page.object->SetActive(true);
    AddButton(e, *page.object, "ButtonOk", "UPDATE", {-90, kButtonsY}, [self] {
        if (self) self->Button_Ok();
    });
    AddButton(e, *page.object, "ButtonCancel", "LATER", {90, kButtonsY}, [self] {
        if (self) self->Button_Cancel();
    });
}

void BuildInvitationDialog(GameObject& root) {
    Engine& e = root.engine();
    GameObject& panel = Dialog(root);
    auto& dialog = root.AddComponent<MessageInvitation>();
    ComponentRef<MessageInvitation> self(&dialog);
    Page page = AddPage(panel, "Page", "dialog_icon_invite", "TWO PLAYERS", "");
    page.object->SetActive(true);
    // Despite the field's name this is the body text; the heading stays "TWO PLAYERS".
    dialog.messageCaption = ObjectRef(page.body->gameObject());
    AddButton(e, *page.object, "ButtonStart", "START", {-90, kButtonsY}, [self] {
        if (self) self->Button_Start();
    });
    AddButton(e, *page.object, "ButtonCancel", "DECLINE", {90, kButtonsY}, [self] {
        if (self) self->Button_Cancel();
    });
}

// A question before a step that cannot be taken back: YES does it, NO or Escape does not.
void BuildConfirmDialog(GameObject& root) {
    Engine& e = root.engine();
    GameObject& panel = Dialog(root);
    auto& dialog = root.AddComponent<ConfirmDialog>();
    ComponentRef<ConfirmDialog> self(&dialog);
    Page page = AddPage(panel, "Page", "dialog_icon_info", "ARE YOU SURE?", "");
    page.object->SetActive(true);
    // Built empty: the question is written through this reference, under the fixed heading.
    dialog.questionText = ObjectRef(page.body->gameObject());
    UIButton& yes = AddButton(e, *page.object, "ButtonYes", "YES", {-90, kButtonsY}, [self] {
        if (self) self->Button_Yes();
    });
    UIButton& no = AddButton(e, *page.object, "ButtonNo", "NO", {90, kButtonsY}, [self] {
        if (self) self->Button_No();
    });
    // On NO and not on YES, so that Escape can only decline.
    no.gameObject().AddComponent<EscapeButton>();
    dialog.yesButton = ObjectRef(yes.gameObject());
    dialog.noButton = ObjectRef(no.gameObject());
    // Relies on AddButton naming its text child "Label"; the result of FindChild is used
    // unchecked. With it the dialog can reword YES to suit the question.
    dialog.yesLabel = ObjectRef(*yes.gameObject().FindChild("Label"));
}
}  // namespace

// The names are the keys by which the dialogs are created, so they must be registered before the
// first one is opened.
void RegisterMessageBoxTemplates(Engine& engine) {
    engine.RegisterTemplate(ConfirmDialog::kTemplate, BuildConfirmDialog);
    engine.RegisterTemplate(kMessageBoxTemplate, BuildMessageBox);
    engine.RegisterTemplate(kMessageBoxUpdateTemplate, BuildUpdateDialog);
    engine.RegisterTemplate(kMessageInvitationTemplate, BuildInvitationDialog);
}

}  // namespace iv::scenes
