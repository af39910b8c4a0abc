// ClassicSelectLevel: the grid of the 175 levels. Levels up to the highest opened one play, the
// next one is bought with coins (its price is its number), later ones are locked; while a map of
// the player's own waits for its enemies, the two highest opened levels are barred.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"
#include "platform/render/Sprite.h"

namespace iv {

class UIText;

class ClassicSelectLevel : public IronvaleOnline {
public:
    static constexpr int kLevelCount = 175;

    std::string lockPrefab;        // template: red lock of a locked level
    std::string brickPrefab;       // template: bricks over a barred level
    std::string yellowLockPrefab;  // template: yellow lock of the level for sale
    ObjectRef buyLevelDialogObject;
    SpritePtr LvLock;     // the buttons' look in the scene
    SpritePtr LvPass;     // an opened level
    SpritePtr LvCurrent;  // the level for sale
    // The coin balance shown on the screen itself, and a note shown while a map of the player's
    // own waits for its enemies (scene data; either may be unset).
    ComponentRef<UIText> coinsBalanceText;
    ObjectRef userLevelNote;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ActivateLevelNumberButtonsAndDrowLock();
    void OnNumberClick(int num);
    void ClearLocks();
    void Button_Back();

    // The level button named after its number ("1" ... "175"), shown or not; null when absent.
    GameObject* LevelButton(int level) const;

private:
    void SetActiveButtons();
    void SetRedLocks();
    void SetYellowLock();
    void CheckAndSetDenyLevel();
    int GetMaxOpenedLevel() const;
    int MaxOpenedLevel() const;  // the profile's, 1 without one
    void PlaceMarker(const std::string& templateName, GameObject& button);
    void Open(GameObject& button, const SpritePtr& look);
    void SelectCurrentLevel();
};

}  // namespace iv
