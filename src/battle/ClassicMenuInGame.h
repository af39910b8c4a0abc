// ClassicMenuInGame: pauses and resumes the battle (the game clock stands, the on-screen
// controls and the consumables panel make way for the pause menu, an interstitial is offered at
// the moment of pausing) and lets the player abandon the level as lost.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicMenuInGame : public IronvaleOnline {
public:
    static constexpr double kSecondsBeforeFirstPause = 2;  // level time
    static constexpr double kSecondsBetweenToggles = 0.5;  // real time
    static constexpr const char* kExitHintLost = "EXIT COUNTS AS A LOSS";
    static constexpr const char* kExitHintWon = "THE LEVEL IS WON";
    static constexpr const char* kExitHintOnline = "EXIT ENDS IT FOR BOTH";

    ObjectRef activeJoystick;  // set by the input manager when it makes the joystick
    ObjectRef menuCanvas;
    ObjectRef gameMenuButton;
    ObjectRef continueButton;
    ObjectRef exitHint;         // the line under EXIT LEVEL: what leaving now counts as
    ObjectRef bonusPanel;       // the consumables panel; looked up as "Buttons" when not wired
    float pauseDelayTime = 0;   // real time of the last toggle
    bool waitingForAd = false;  // paused, the menu not yet shown: the interstitial is up

    void Awake() override;
    void Start() override;
    void Update() override;
    // However the battle is left, the next scene starts with the clock running.
    void OnDestroy() override;

    // Running -> paused or back. With pauseBonusShop the bonus shop shows its own screen in
    // place of the menu, and its closing resumes even within half a second of the pause.
    void Pause(bool pauseBonusShop);
    void ExitToMainMenuButton();
    // The pause, continue and exit buttons. Online they only ask: the ask goes out with this
    // side's buttons and both games pause, resume or leave on the same frame.
    void PauseButton();
    void ExitButton();
    // The window lost the focus or was minimised: the battle stands in its pause menu (from the
    // level's second 2 on) and waits there for the player. No interstitial: nobody would see it.
    void PauseWhileAway();

private:
    ComponentRef<AudioSource> silencedEngine;   // the tank's engine sound, off while paused
    ComponentRef<AudioSource> silencedEngine2;  // the second player's, in a battle of two

    void PauseSteps(bool pauseBonusShop);
    void Resume(bool pauseBonusShop);
    void Select(GameObject* object);
};

}  // namespace iv
