// ClassicGame: the class-wide state of a run of battles, and the controller of one battle
// (texts, spawner switch-on, tick, timer and shovel bonuses, eagle ring, win, game over, continue).
#pragma once

#include <string>

#include "battle/IronvaleOnline.h"

namespace iv {

class UIText;

class ClassicGame : public IronvaleOnline {
public:
    static constexpr float baseTankSpeedValue = 1.9f;  // units per second
    static constexpr float baseBulletSpeed = 17.0f;    // units per second

    // ---- Game state: outlives scenes ---------------------------------------------------------
    static inline int playerScoreAtThisLevel = 0;
    static inline int playerSessionScore = 0;
    static inline int numberOfNPCsDestroyedType1 = 0;
    static inline int numberOfNPCsDestroyedType2 = 0;
    static inline int numberOfNPCsDestroyedType3 = 0;
    static inline int numberOfNPCsDestroyedType4 = 0;
    static inline int currentLevelNumber = 1;
    static inline int currentStage = 1;
    static inline int playerLife = 2;
    static inline int playerClass = 1;
    static inline int numberOfPlayers = 1;
    static inline int constructedLevel = 0;
    static inline bool pause = false;
    static inline bool clickOnLiveBonus = false;
    static inline bool gameOver = false;
    static inline bool timerBonusEnable = false;
    static inline bool shovelBonusEnable = false;
    static inline bool player1PantoneEnable = false;
    static inline bool gameWin = false;

    // Every class-wide field back to its start-up value (tests and a fresh run).
    static void ResetGameState();

    static void StartLevel(int num);
    static void SetStageForCurrentLevelNumber();
    static int StageOfLevel(int levelNumber);
    // Removes the tiles of the ring around the eagle; needs the engine of the battle.
    static void DestructEagleArmor(Engine& engine);

    // ---- Controller of one battle (on "GameManager") ------------------------------------------
    bool armorGerbShieldFlag = false;
    float timeForLoadNextScene = 0;   // seconds of game time; 0 = no deadline
    float timeCounter = 0;            // seconds of level time
    float shovelBonusStartTime = 0;   // seconds of level time
    ComponentRef<UIText> startLevelNumberText;
    ComponentRef<UIText> player1LivesCounterText;
    ComponentRef<UIText> panelLevelNumberText;
    std::string brickBlock;   // template
    std::string armorBlock;   // template
    std::string gameOverText; // template
    ObjectRef bonusLifeOnPanelObject;

    void Awake() override;  // ResetStatisticValues
    void Start() override;  // the first-frame step

    void Win();
    void Win2();
    void GameOver(int intTime);
    void StopGameOver();
    void EnableTimerBonus();
    void EnableShovelBonus();

    void GameControllerTick();
    void ActivateScripts();
    void DisableBonusLifeAnimationOnPanel();
    void DisableTimerBonus();
    void ConstructEagleArmor(bool armor);
    void CheckDisableShovelBonus();
    void LoadScoreScene();

private:
    void ResetStatisticValues();
    void HandOffToScoreScene();
    void SetActiveJoystick(bool active);
};

}  // namespace iv
