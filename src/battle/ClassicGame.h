// ClassicGame: the class-wide state of a run of battles, and the controller of one battle
// (texts, spawner switch-on, tick, timer and shovel bonuses, eagle ring, win, game over, continue).
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class Animator;
class UIText;

class ClassicGame : public IronvaleOnline {
public:
    static constexpr float baseTankSpeedValue = 1.9f;  // units per second
    static constexpr float baseBulletSpeed = 17.0f;    // units per second

    // The game state lives in the engine's GameSession (Run(), Battle()).

    // Sets up the run for level num (stage, two reserve lives, the starting class and no
    // pantone) and loads the battle scene when the modules are up.
    static void StartLevel(Engine& engine, int num);
    // The same for a run of this many players (1, or 2 on one screen).
    static void StartLevel(Engine& engine, int num, int players);
    static void SetStageForCurrentLevelNumber(RunState& run);
    static int StageOfLevel(int levelNumber);
    // Removes the tiles of the ring around the eagle; needs the engine of the battle.
    static void DestructEagleArmor(Engine& engine);
    // The controller of this engine's battle ("GameManager"), or null outside a battle.
    static ClassicGame* Of(Engine& engine);

    // ---- Controller of one battle (on "GameManager") ------------------------------------------
    bool armorGerbShieldFlag = false;
    float timeForLoadNextScene = 0;  // seconds of game time; 0 = no deadline
    float timeCounter = 0;           // seconds of level time
    float shovelBonusStartTime = 0;  // seconds of level time
    ComponentRef<UIText> startLevelNumberText;
    ComponentRef<UIText> goalText;  // the goal, told to a player who has won no level yet
    ComponentRef<UIText> player1LivesCounterText;
    ComponentRef<UIText> player2LivesCounterText;  // a two-player battle's
    ComponentRef<UIText> panelLevelNumberText;
    std::string brickBlock;    // template
    std::string armorBlock;    // template
    std::string gameOverText;  // template
    ObjectRef bonusLifeOnPanelObject;
    ObjectRef bonusLifeOnPanelObject2;  // player 2's life button, in a battle of two
    // The spawners on the controller object, switched on by ActivateScripts (scene data).
    ComponentRef<Component> playerSpawner;
    ComponentRef<Component> npcSpawner;

    void Awake() override;  // ResetStatisticValues
    void Start() override;  // the first-frame step

    void Win();
    void Win2();
    void GameOver(int intTime);
    // The continue of a lost battle: a stored life gives that player a tank.
    void StopGameOver(int player = 1);
    void EnableTimerBonus();
    void EnableShovelBonus();

    void GameControllerTick();
    void ActivateScripts();
    void DisableBonusLifeAnimationOnPanel();
    void DisableTimerBonus();
    void ConstructEagleArmor(bool armor);
    void CheckDisableShovelBonus();
    void LoadScoreScene();
    // The reserve lives of both players on the side panel, while it is on screen.
    void ShowLives();
    // The animator of the consumables panel's life button, while the panel is on screen.
    Animator* LifeButton() const;
    // Every life button on screen (both players' in a battle of two) shows that state: 0 rest,
    // 1 inviting a continue, 2 taken.
    void SetLifeButtons(int state);

private:
    ObjectRef gameOverBanner;  // the game-over banner this battle showed
    // The banner while it is up.
    GameObject* Banner() const;
    void ResetStatisticValues();
    void HandOffToScoreScene();
    void SetActiveJoystick(bool active);
};

}  // namespace iv
