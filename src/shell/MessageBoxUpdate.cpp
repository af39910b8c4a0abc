/*
 * Gives the dialog its camera and first selection on the first enable only, and answers its two
 * buttons, each with a click sound when the audio module is there.
 */
#include "shell/MessageBoxUpdate.h"

#include "game/AudioModule.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "shell/MessageBox.h"

namespace iv {

void MessageBoxUpdate::OnEnable() {
    if (pointedAtCamera) return;
    pointedAtCamera = true;
    // Both references can be empty-checked only here: without a canvas the step is skipped.
    if (comCanvas) comCanvas->worldCamera = comMainCamera;
    MessageBox::SelectFirstButton(engine(), gameObject());
}

void MessageBoxUpdate::Button_Ok() {
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndMenu_1, 0.5f);
    MessageBox::OpenStorePage(engine());
}

void MessageBoxUpdate::Button_Cancel() {
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndMenu_1, 0.5f);
    engine().Destroy(gameObject());
}

}  // namespace iv
