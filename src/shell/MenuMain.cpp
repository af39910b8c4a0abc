/*
 * Drives the main menu: the ways to other scenes, the score line and the settings panel.
 * LoadSettings fills the widgets from the user profile. Toggles and joystick choices write to the
 * profile at once, while volume, nick and server address reach it only through SaveSettingsButton,
 * which also asks for the save. A volume being tried goes straight to the mixer, and OnDisable
 * applies the profile's settings over it. The profile and other modules may be absent, so the
 * handlers check for them.
 */
#include "shell/MenuMain.h"

#include <cstdint>

#include "ads/AdManager.h"
#include "game/AppModule.h"
#include "game/AuthorizationModule.h"
#include "game/ConfirmDialog.h"
#include "game/ProfileFields.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/WebSocketUrl.h"
#include "platform/render/Animator.h"
#include "platform/services/Services.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "shell/MessageBox.h"

namespace iv {

namespace {
constexpr float kSilence = -80;
constexpr float kQuietest = -50;  // a slider value below this is silence

UIToggle* ToggleOf(const ObjectRef& o) { return o ? o->GetComponent<UIToggle>() : nullptr; }
}  // namespace

void MenuMain::Awake() {
    IronvaleOnline::Awake();
    // The menu starts runs of one player; the two-player screen starts its own.
    Run().players = 1;
    Bind("OnePlayerGameButton", [this] { OnePlayerGameButton(); });
    Bind("ConstructionButton", [this] { ConstructionButton(); });
    Bind("LoadMenu2PlayersScene", [this] { LoadMenu2PlayersScene(); });
    Bind("ApplicationQuit", [this] { ApplicationQuit(); });
    Bind("AskToQuit", [this] { AskToQuit(); });
    Bind("Rate", [this] { Rate(); });
    Bind("LoadSettings", [this] { LoadSettings(); });
    Bind("SetVolume", [this] { SetVolume(); });
    Bind("CBVibration", [this] { CBVibration(); });
    Bind("CBShowDebug", [this] { CBShowDebug(); });
    Bind("SetJoystickSize", [this] { SetJoystickSize(); });
    Bind("SetJoystickAppearance", [this] { SetJoystickAppearance(); });
    Bind("SetJoystickLocation", [this] { SetJoystickLocation(); });
    Bind("SaveSettingsButton", [this] { SaveSettingsButton(); });
    Bind("GetIDButton", [this] { GetIDButton(); });
    Bind("UpdateScoreLine", [this] { UpdateScoreLine(); });
}

void MenuMain::OnEnable() {
    // The work below runs once in the component's life; a second enable would otherwise start a
    // second repeating UpdateScoreLine.
    if (started) return;
    started = true;
    if (AdManager* ads = AdManager::Ins(engine()).Get()) ads->ShowBanner();
    // The repeat also keeps the user id current, because UpdateScoreLine ends with ShowUserID.
    InvokeRepeating("UpdateScoreLine", 0.25, 1);
    Run().constructedLevel = 0;
    GameObject* canvas = engine().Find("MenuCanvas");
    Animator* animator = canvas ? canvas->GetComponent<Animator>() : nullptr;
    // The flag lives in the app module and is cleared here, so the opening animation plays on the
    // first menu only and not on a return from another scene. Without the animation the score line
    // is filled at once instead of after the first quarter second.
    if (sApp && sApp->firstRunFlag) {
        if (animator) animator->SetBool("RunAnimation", true);
        sApp->firstRunFlag = false;
    } else {
        if (animator) animator->SetBool("RunAnimation", false);
        UpdateScoreLine();
    }
}

void MenuMain::OnDisable() {
    if (AdManager* ads = AdManager::Ins(engine()).Get()) ads->HideBanner();
    // A volume tried on the slider and never saved is not kept.
    if (sUserProfile) sUserProfile->ApplySettings();
}

// ---- Ways on -----------------------------------------------------------------------------------

void MenuMain::OnePlayerGameButton() { engine().LoadScene("2_SelectLevel"); }

void MenuMain::ConstructionButton() { engine().LoadScene("5_Editor"); }

void MenuMain::LoadMenu2PlayersScene() { engine().LoadScene("1_Menu2Players"); }

void MenuMain::AskToQuit() {
    // The dialog may be answered after the menu has gone, so the callback holds a reference it can
    // test instead of a bare this.
    ComponentRef<MenuMain> self(this);
    // YES first: whoever pressed QUIT (or Escape twice) meant it; Escape once more stays.
    ConfirmDialog::Ask(
        engine(), "QUIT IRONVALE?", "QUIT",
        [self] {
            if (self) self->ApplicationQuit();
        },
        true);
}

void MenuMain::ApplicationQuit() {
    // The log is saved before Quit is asked for, and only when the profile has debug info switched
    // on.
    if (sUserProfile && sUserProfile->settingShowDebugInfo && sApp) sApp->SaveLog("ExitGame");
    if (auto* services = engine().GetSystem<Services>()) services->application().Quit();
}

void MenuMain::Rate() {
    // Without a store page it says so, as the update message's UPDATE does.
    MessageBox::OpenStorePage(engine());
}

void MenuMain::OpenURL(const std::string& addressURL) {
    if (auto* services = engine().GetSystem<Services>()) services->application().OpenURL(addressURL);
}

// ---- User level --------------------------------------------------------------------------------

int MenuMain::GetUserLevel(int playerScore) {
    // Level n costs 5000 * n points, and a level begun counts. A score of 12000 leaves 7000 after
    // level 1 and -3000 after level 2, so the result is 2. Exactly 5000 is still level 1, and a
    // score of 0 or less gives 0.
    int level = 0;
    for (int64_t rest = playerScore; rest > 0; ++level) rest -= 5000LL * (level + 1);
    return level;
}

void MenuMain::UpdateScoreLine() {
    const int score = sUserProfile ? sUserProfile->playerScore : 0;
    const int level = GetUserLevel(score);
    if (UISlider* bar = scoreLine ? scoreLine->GetComponent<UISlider>() : nullptr) {
        // The bar shows progress inside the current level. 2500 * level * (level - 1) is the cost
        // of all the levels before it: for 12000 points at level 2 that is 5000, so the bar stands
        // at 7000 of 10000.
        bar->maxValue = 5000.0f * static_cast<float>(level);
        bar->SetValue(static_cast<float>(score - 2500LL * level * (level - 1)), false);
    }
    if (UIText* text = scoreLineText.Get())
        text->text = "Your level: " + std::to_string(level) + ", Your score: " + std::to_string(score);
    ShowUserID();
}

// ---- Settings panel ----------------------------------------------------------------------------

void MenuMain::ShowUserID() {
    UIText* text = userIDText.Get();
    if (!text || !sUserProfile) return;
    // An empty id means none has been given yet; the label then offers to get one, or says the
    // game is offline.
    if (sUserProfile->playerID.empty())
        text->text = sApp && sApp->internetAvailable ? kGetIdText : kOfflineText;
    else
        text->text = sUserProfile->playerID;
}

void MenuMain::LoadSettings() {
    if (!sUserProfile) return;
    const UserProfileModule& p = *sUserProfile;
    if (UIInputField* nick = nickInputField.Get()) nick->SetText(p.playerNick);
    if (UIInputField* server = playServerInputField.Get()) server->SetText(p.playServer2Players);
    if (UIToggle* t = ToggleOf(vibrationCheckBox)) t->SetIsOn(p.settingVibrationInGame);
    if (UIToggle* t = ToggleOf(showDebugCheckBox)) t->SetIsOn(p.settingShowDebugInfo);
    if (UISlider* s = volumeSliderObject ? volumeSliderObject->GetComponent<UISlider>() : nullptr)
        s->SetValue(static_cast<float>(p.settingVolumeLevel));
    ShowUserID();

    const int type = p.settingJoystickType;
    // A type other than 1 or 2 falls to the third toggle, so one is chosen whatever the profile
    // holds.
    const ObjectRef& chosen = type == 2 ? joystick2Object : type == 1 ? joystick1Object : joystick3Object;
    if (UIToggle* t = ToggleOf(chosen)) t->SetIsOn(true);
    // The floating stick sits wherever the thumb lands: it has no place to preview.
    if (locatePositionButton) locatePositionButton->SetActive(type != 1);
    // SetJoystickType ignores calls until this is set. It comes after the toggle above, so on the
    // first load filling the panel cannot write a type back to the profile.
    canShowJoystickSetButton = true;

    if (UIText* size = joystickSizeText.Get()) {
        // The result of ProfileFieldOf is used without a test, so the key must name an existing
        // profile field. The same holds in NextStep.
        const auto cycle = ProfileFieldOf("JoystickSize")->cycle;
        size->text = cycle[CycleIndexOf(cycle, p.settingJoystickSize)].text;
    }
    if (UIText* look = joystickAppearanceText.Get()) {
        const auto cycle = ProfileFieldOf("JoystickAppearance")->cycle;
        look->text = cycle[CycleIndexOf(cycle, static_cast<float>(p.settingJoystickAppearance))].text;
    }
}

// Changes the mixer alone; the profile keeps its stored volume until the settings are saved.
void MenuMain::ApplyVolume(float level) {
    if (auto* audio = engine().GetSystem<AudioSystem>())
        audio->mixer().SetFloat(UserProfileModule::kVolumeParameter, level);
}

void MenuMain::SetVolume() {
    UISlider* slider = volumeSliderObject ? volumeSliderObject->GetComponent<UISlider>() : nullptr;
    if (!slider) return;
    // The bottom of the slider mutes: -50 stays -50, while -51 becomes -80. The value waits in
    // volume for SaveSettingsButton.
    volume = slider->Value() < kQuietest ? kSilence : slider->Value();
    ApplyVolume(volume);
    // Played after the mixer has the new level, so the test sound is heard at the volume just
    // chosen.
    if (AudioSource* source = audioSource.Get()) {
        source->clip = sndSoundTest;
        source->Play();
    }
}

// Written to the profile without asking for a save; needSaveAllTrigger is set in
// SaveSettingsButton.
void MenuMain::CBVibration() {
    if (UIToggle* t = ToggleOf(vibrationCheckBox); t && sUserProfile) sUserProfile->settingVibrationInGame = t->IsOn();
}

void MenuMain::CBShowDebug() {
    if (UIToggle* t = ToggleOf(showDebugCheckBox); t && sUserProfile) sUserProfile->settingShowDebugInfo = t->IsOn();
}

void MenuMain::SetJoystickType(int intValue) {
    // Works only between LoadSettings and SaveSettingsButton, which open and close this gate.
    if (!canShowJoystickSetButton || !sUserProfile) return;
    sUserProfile->settingJoystickType = intValue;
    if (locatePositionButton) locatePositionButton->SetActive(intValue != 1);
}

namespace {
// The step after the one the profile holds; the label shows it.
const CycleStep& NextStep(std::string_view key, float now) {
    const auto cycle = ProfileFieldOf(key)->cycle;
    // The remainder wraps the cycle: with three steps, index 2 goes on to (2 + 1) % 3 = 0.
    return cycle[(CycleIndexOf(cycle, now) + 1) % cycle.size()];
}
}  // namespace

// The cycles step on from the profile's value, not from the label's text: the label only shows it.
void MenuMain::SetJoystickSize() {
    if (!sUserProfile) return;
    const CycleStep& next = NextStep("JoystickSize", sUserProfile->settingJoystickSize);
    // Stored at once, because the next press steps on from the profile's value.
    sUserProfile->settingJoystickSize = next.value;
    if (UIText* text = joystickSizeText.Get()) text->text = next.text;
}

void MenuMain::SetJoystickAppearance() {
    if (!sUserProfile) return;
    const CycleStep& next = NextStep("JoystickAppearance", static_cast<float>(sUserProfile->settingJoystickAppearance));
    sUserProfile->settingJoystickAppearance = static_cast<int>(next.value);
    if (UIText* text = joystickAppearanceText.Get()) text->text = next.text;
}

// Copies the waiting values into the profile, asks for the save and applies the settings. A bad
// server address holds back only itself: nick, volume and the rest are still saved.
void MenuMain::SaveSettingsButton() {
    if (sUserProfile) {
        // The cast goes toward zero, so -12.7 is kept as -12.
        sUserProfile->settingVolumeLevel = static_cast<int>(volume);  // the fraction is dropped
        if (UIInputField* nick = nickInputField.Get()) sUserProfile->playerNick = nick->Text();
        if (UIInputField* server = playServerInputField.Get()) {
            // A bad address is not kept: the one before stays, and the box says what is wrong.
            std::string error;
            const std::string typed = server->Text();
            // An empty field is a valid choice: it removes the stored address and shows no error.
            const bool blank = typed.find_first_not_of(" \t") == std::string::npos;
            if (blank) {
                sUserProfile->playServer2Players.clear();
            } else if (net::ParseWebSocketUrl(typed, error)) {
                // Drops blanks at both ends. A blank text was handled above, so both searches find
                // a character.
                sUserProfile->playServer2Players = typed.substr(typed.find_first_not_of(" \t"));
                sUserProfile->playServer2Players.erase(sUserProfile->playServer2Players.find_last_not_of(" \t") + 1);
            } else {
                server->SetText(sUserProfile->playServer2Players);
                ShowMessage(MessageTypes::Standart, std::string(kBadPlayServer) + error);
            }
        }
        // Set once all the fields are written, so the save takes in the new values.
        sUserProfile->needSaveAllTrigger = true;
        sUserProfile->ApplySettings();
    }
    // Closes the joystick choice until LoadSettings runs again, even when there was no profile to
    // save to.
    canShowJoystickSetButton = false;
}

void MenuMain::GetIDButton() {
    // The label is not changed here; once the profile has an id, the next repeat of
    // UpdateScoreLine shows it.
    if (sAuthorization) sAuthorization->PlatformAuthorization();
}

}  // namespace iv
