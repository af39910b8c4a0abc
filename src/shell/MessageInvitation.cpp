/*
 * Prepares the dialog on its first enable, writes the nick into the caption on request, and ends
 * both buttons in one Dismiss.
 */
#include "shell/MessageInvitation.h"

#include "game/AudioModule.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIText.h"
#include "shell/MessageBox.h"

namespace iv {

void MessageInvitation::OnEnable() {
    if (pointedAtCamera) return;
    pointedAtCamera = true;
    if (comCanvas) comCanvas->worldCamera = comMainCamera;
    // Stays behind the first-enable check, so showing the dialog again does not pull the selection
    // back.
    MessageBox::SelectFirstButton(engine(), gameObject());
}

void MessageInvitation::SetMessageCaption(const std::string& nick) {
    if (!messageCaption) return;
    if (auto* text = messageCaption->GetComponent<UIText>()) text->text = "PLAYER " + nick + " INVITES YOU TO PLAY";
}

void MessageInvitation::Dismiss() {
    if (gameObject().IsBeingDestroyed()) return;  // already answered this frame
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndMenu_1, 0.5f);
    engine().Destroy(gameObject());
}

}  // namespace iv
