/*
 * Fills and shows one page of the box, then turns the name of the pressed button into an action
 * and removes the box. SetType writes the text before its page is shown, and showing a page also
 * moves the selection into it. Button_Push runs one chain of names and ends in the same Destroy
 * for each of them. The two static helpers use only their arguments, so MessageInvitation can
 * share the selection step without owning a box.
 */
#include "shell/MessageBox.h"

#include <cstdio>

#include "game/AudioModule.h"
#include "game/PlayClient.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicScoreScene.h"

namespace iv {

namespace {
void SetText(const ObjectRef& object, const std::string& text) {
    if (!object) return;
    if (auto* t = object->GetComponent<UIText>()) t->text = text;
}

// The page is activated first, so the selection lands on a button of a page already switched on.
void ShowPage(const ObjectRef& page, Engine& engine) {
    if (!page) return;
    page->SetActive(true);
    MessageBox::SelectFirstButton(engine, *page);
}
}  // namespace

void MessageBox::OnEnable() {
    // The camera is set on the first enable only; hiding and showing the box again leaves the
    // canvas alone.
    if (pointedAtCamera) return;
    pointedAtCamera = true;
    if (comCanvas) comCanvas->worldCamera = comMainCamera;
}

void MessageBox::SetType(MessageTypes type, const std::string& message) {
    switch (type) {
        case MessageTypes::Standart:
            SetText(standartText, message);
            ShowPage(standartContainer, engine());
            break;
        case MessageTypes::ClassicGameComplete: ShowPage(classicGameCompleteContainer, engine()); break;
        // The box carries the update page and answers its buttons, so it shows it: a box with
        // no page could not be closed.
        case MessageTypes::Update: ShowPage(updateContainer, engine()); break;
        case MessageTypes::Invitation2Players:
            // Here the message is the bare nick, not a sentence: "Max" becomes "PLAYER Max INVITES
            // YOU TO PLAY".
            SetText(invitationText, "PLAYER " + message + " INVITES YOU TO PLAY");
            ShowPage(invitationContainer, engine());
            break;
        default:
            // A type this build does not know (a newer caller, a stored number): its text on the
            // plain page, whose OK closes it, rather than a panel with no way out.
            SetText(standartText, message);
            ShowPage(standartContainer, engine());
            break;
    }
}

void MessageBox::Button_Push(const std::string& button) {
    if (gameObject().IsBeingDestroyed()) return;  // already answered this frame
    if (button == "Close") {
        // Found by object name; in a scene without "Score" the button just closes the box.
        if (GameObject* score = engine().Find("Score"))
            if (auto* tally = score->GetComponent<ClassicScoreScene>()) tally->ActivateScene();
    } else if (button == "UpdateGame") {
        PlayButtonSound();
        OpenStorePage(engine());
    } else if (button == "UseOldGame") {
        PlayButtonSound();
    } else if (button == "Start2PlayersGame" || button == "Decline2PlayersGameInvitation") {
        // The record is filled for either answer, but the client is called only when the box holds
        // an invitation.
        lastPreparedMessage = Message::SetStandartValues(engine());
        lastPreparedMessage.requestType = button == "Start2PlayersGame" ? "Start2PlayersGame" : "RejectInvitation";
        if (!invitation.empty()) {
            PlayClient& client = PlayClient::Of(engine());
            if (button == "Start2PlayersGame")
                client.AcceptInvitation(invitation);
            else
                client.DeclineInvitation(invitation);
        }
    }
    // A name that matched no branch also ends here, so no button can leave the box open.
    engine().Destroy(gameObject());
}

void MessageBox::PlayButtonSound() {
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndMenu_1, 0.5f);
}

// False comes back without services, without a page, or when OpenURL itself reports failure; only
// the empty page is logged here.
bool MessageBox::OpenStorePage(Engine& engine) {
    auto* services = engine.GetSystem<Services>();
    if (!services) return false;
    const std::string page = services->application().StorePage();
    if (page.empty()) {
        LogWarn("no store page is set (--store-page URL); nothing to open");
        return false;
    }
    return services->application().OpenURL(page);
}

void MessageBox::SelectFirstButton(Engine& engine, GameObject& page) {
    EventSystem* events = EventSystem::Of(engine);
    // With no event system, or no button under the page, the selection stays where it was.
    if (!events) return;
    if (auto* button = page.GetComponentInChildren<UIButton>()) events->SetSelectedGameObject(&button->gameObject());
}

}  // namespace iv
