// MenuMain: the main menu. Shows the player's user level and score, leads to the other screens,
// quits and rates, and runs the settings panel: settings are changed on the profile by their
// controls and made lasting by the save button.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"
#include "platform/audio/AudioClip.h"

namespace iv {

class AudioSource;
class UIInputField;
class UIText;

class MenuMain : public IronvaleOnline {
public:
    // Joystick type changes count only between filling the panel and saving it.
    bool canShowJoystickSetButton = false;
    float volume = 0;  // taken from the slider by SetVolume
    ComponentRef<AudioSource> audioSource;
    ClipPtr sndSoundTest;
    ObjectRef scoreLine;  // a slider: progress within the user level
    ComponentRef<UIText> scoreLineText;
    ComponentRef<UIText> joystickSizeText;        // "x0.75", "x1", "x1.25"
    ComponentRef<UIText> joystickAppearanceText;  // "100%", "60%", "30%", "HIDE"
    ComponentRef<UIText> userIDText;
    ComponentRef<UIInputField> nickInputField;
    ComponentRef<UIInputField> playServerInputField;
    ObjectRef volumeSliderObject;
    ObjectRef joystick1Object;  // toggles of the joystick types 1, 2, 3
    ObjectRef joystick2Object;
    ObjectRef joystick3Object;
    ObjectRef vibrationCheckBox;
    ObjectRef showDebugCheckBox;
    ObjectRef locatePositionButton;  // opens the placement screen; no use for the floating stick

    static constexpr const char* kGetIdText = "< - GET ID NOW - >";
    static constexpr const char* kBadPlayServer = "THE SERVER ADDRESS WAS NOT SAVED: ";
    static constexpr const char* kOfflineText = "YOU ARE OFFLINE";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnePlayerGameButton();
    void ConstructionButton();
    void LoadMenu2PlayersScene();
    void ApplicationQuit();
    // The quit button (also Escape twice): asks before the game ends.
    void AskToQuit();
    void Rate();
    void OpenURL(const std::string& addressURL);
    void LoadSettings();
    void SetVolume();
    void CBVibration();
    void CBShowDebug();
    void SetJoystickType(int intValue);
    void SetJoystickSize();
    void SetJoystickAppearance();
    void SetJoystickLocation() {}  // the scene opens the placement screen itself
    void SaveSettingsButton();
    void GetIDButton();
    void UpdateScoreLine();

    // Level L ends at 5000 * L * (L + 1) / 2 points; 0 or less is level 0.
    static int GetUserLevel(int playerScore);

private:
    void ShowUserID();
    // The volume is heard at once, before it is saved.
    void ApplyVolume(float level);
    bool started = false;
};

}  // namespace iv
