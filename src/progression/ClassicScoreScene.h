// ClassicScoreScene: the tally after a battle, on the object "Score" of the scene "4_Score".
//
// Sequence: a new best after a lost run is shown for 8 s with its music, and the last level of
// the game first shows its message; then the rows count the kills of each enemy type one tank
// a tick, the total follows, and a second after counting starts the buttons appear (Next after
// a win, with the first-win coin; Retry after a game over), with Menu in both cases; the back
// key is Menu. The coin for a win that opened the next level is noted in the run state
// (Run().coinShow).
#pragma once

#include <array>
#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class UIText;

class ClassicScoreScene : public IronvaleOnline {
public:
    static constexpr int kLastLevel = 175;
    static constexpr double kTickSeconds = 0.12;
    static constexpr double kRowPauseSeconds = 0.5;
    static constexpr double kHiScoreSeconds = 8;

    bool calculateTimerEnable = false;
    int quantityPlayer1Tank1 = 0;
    int quantityPlayer1Tank2 = 0;
    int quantityPlayer1Tank3 = 0;
    int quantityPlayer1Tank4 = 0;
    ComponentRef<UIText> hiSessionScoreText;
    ComponentRef<UIText> levelNumberText;
    ComponentRef<UIText> sessionScoreText;
    // Row texts are hidden (their objects inactive) until their row starts counting.
    ComponentRef<UIText> scorePlayer1Tank1Text;
    ComponentRef<UIText> scorePlayer1Tank2Text;
    ComponentRef<UIText> scorePlayer1Tank3Text;
    ComponentRef<UIText> scorePlayer1Tank4Text;
    ComponentRef<UIText> totalAmountOfPlayer1TanksText;
    ComponentRef<UIText> quantityPlayer1Tank1Text;
    ComponentRef<UIText> quantityPlayer1Tank2Text;
    ComponentRef<UIText> quantityPlayer1Tank3Text;
    ComponentRef<UIText> quantityPlayer1Tank4Text;
    std::string coinUpAnimation;  // template
    // Inactive at start.
    ObjectRef nextButton;
    ObjectRef backButton;
    ObjectRef retryButton;
    ObjectRef hiScoreContainer;
    ObjectRef hiScoreValueContainer;      // where the hi-score digits start, and their scale
    ObjectRef hiScoreMusicContainer;      // its audio source (disabled at start) is the music
    std::array<std::string, 10> numbers;  // templates of the large digits 0 ... 9
    // A battle of two: the second player's column of rows (points and count of each type, hidden
    // until the row counts), each player's total (tanks and points) and the level's total.
    std::array<ComponentRef<UIText>, 4> scorePlayer2TankText;
    std::array<ComponentRef<UIText>, 4> quantityPlayer2TankText;
    ComponentRef<UIText> totalAmountOfPlayer2TanksText;
    ComponentRef<UIText> totalPointsPlayer1Text;
    ComponentRef<UIText> totalPointsPlayer2Text;
    ComponentRef<UIText> levelTotalText;

    void Awake() override;
    void Start() override;   // the opening steps
    void Update() override;  // the back key

    void ActivateScene();
    void ShowHiScoreValue();
    void HideHiScoreContainer();
    void OnButtonNext();
    void OnButtonMenu();
    void OnButtonRetry();

    // Points of one tank of each type 1 ... 4.
    static int PointsOfType(int type) { return 100 * type; }

private:
    // The battle was lost: a game over and no win (leaving through the pause menu is one).
    bool Lost() const;
    void ButtonsActivate();
    void CalculateValues();
    void EnableCalculateTimer() { calculateTimerEnable = true; }
    void VolumeFadeOut();
    void CheckGameComplete();
    void CheckNeedHiScoreAnimation();
    void UpdateAndSaveScoreValues();
    // The button sound, once: false when a button has already been taken this visit.
    bool Leave();
    int& Shown(int type);
    // The tally of a battle of two: both columns count together, each to its own kills.
    bool TwoPlayers() const;
    void CalculateValuesOfTwo();
    UIText* PointsText(int type) const;
    UIText* CountText(int type) const;
    bool leaving = false;
};

}  // namespace iv
