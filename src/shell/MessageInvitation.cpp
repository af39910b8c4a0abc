/*
 * Sets up the invitation's camera and first selection once, and writes the inviting player's nick
 * into the caption.
 */
#include "shell/MessageInvitation.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIText.h"
#include "shell/MessageBox.h"

namespace iv {

void MessageInvitation::OnEnable() {
    if (pointedAtCamera) return;
    pointedAtCamera = true;
    if (comCanvas) comCanvas->worldCamera = comMainCamera;
    MessageBox::SelectFirstButton(engine(), gameObject());
}

void MessageInvitation::SetMessageCaption(const std::string& nick) {
    if (!messageCaption) return;
    // For the nick Fox the caption reads PLAYER Fox INVITES YOU TO PLAY.
    if (auto* text = messageCaption->GetComponent<UIText>()) text->text = "PLAYER " + nick + " INVITES YOU TO PLAY";
}

}  // namespace iv
