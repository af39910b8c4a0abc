/*
 * Paints the level grid from two values: the profile's highest opened level and whether the run
 * state holds a constructed level. Each repaint clears the old markers, then opens buttons and
 * places new markers. Start repaints before it picks the selected button, because only an
 * interactable one is accepted. A click leads to the purchase dialog or straight into battle, and
 * Cancel closes the dialog or returns to the menu.
 */
#include "progression/ClassicSelectLevel.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "battle/ClassicGame.h"
#include "game/Tags.h"
#include "game/UserProfileModule.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicBuyLevelDialog.h"

namespace iv {

void ClassicSelectLevel::Awake() {
    IronvaleOnline::Awake();
    Bind("ActivateLevelNumberButtonsAndDrowLock", [this] { ActivateLevelNumberButtonsAndDrowLock(); });
    Bind("ClearLocks", [this] { ClearLocks(); });
    Bind("Button_Back", [this] { Button_Back(); });
}

void ClassicSelectLevel::OnEnable() {
    if (AdManager::Ins(engine())) AdManager::Ins(engine())->HideBanner();
}

void ClassicSelectLevel::Start() {
    ActivateLevelNumberButtonsAndDrowLock();
    SelectCurrentLevel();
}

// The balance is rewritten every frame, so a purchase shows without anyone notifying this screen.
void ClassicSelectLevel::Update() {
    if (auto* text = coinsBalanceText.Get(); text && sUserProfile)
        text->text = std::to_string(sUserProfile->purchaseBalanceCoins);
    // The back key closes the dialog first, then leaves the screen.
    if (!Input(engine().input()).GetButtonDown("Cancel")) return;
    // While input is captured, Cancel is left alone, so one press does not also close the dialog
    // or leave the screen.
    if (auto* events = EventSystem::Of(engine()); events && events->inputCaptured) return;
    if (engine().Find("BonusShop(Clone)")) return;  // the shop over the dialog has the back key
    GameObject* dialog = buyLevelDialogObject.Get();
    if (dialog && dialog->activeSelf()) {
        if (auto* buy = dialog->GetComponent<ClassicBuyLevelDialog>()) buy->Button_No();
        return;
    }
    Button_Back();
}

int ClassicSelectLevel::MaxOpenedLevel() const { return sUserProfile ? sUserProfile->playerMaxOpenedLevel : 1; }

// With a constructed level and 10 opened this gives 8, leaving 9 and 10 for the bricks. It can
// fall below 1: with 1 opened it gives -1, and the loop that opens buttons does nothing.
int ClassicSelectLevel::GetMaxOpenedLevel() const {
    const int m = MaxOpenedLevel();
    return Run().constructedLevel > 0 ? m - 2 : m;
}

GameObject* ClassicSelectLevel::LevelButton(int level) const {
    // The grid pages, so a button may be on a page out of view.
    return engine().FindIncludingInactive(std::to_string(level));
}

// Clearing must come first, since it would remove the new markers too. With 10 opened and no
// constructed level, 1 to 10 play, 11 gets the yellow lock and 12 to 175 the red ones.
void ClassicSelectLevel::ActivateLevelNumberButtonsAndDrowLock() {
    ClearLocks();
    SetActiveButtons();
    SetRedLocks();
    SetYellowLock();
    CheckAndSetDenyLevel();
    if (GameObject* note = userLevelNote.Get()) note->SetActive(Run().constructedLevel > 0);
}

void ClassicSelectLevel::Open(GameObject& button, const SpritePtr& look) {
    if (auto* b = button.GetComponent<UIButton>()) b->SetInteractable(true);
    if (auto* image = button.GetComponent<UIImage>()) image->sprite = look;
}

void ClassicSelectLevel::SetActiveButtons() {
    for (int a = 1; a <= GetMaxOpenedLevel(); ++a)
        if (GameObject* button = LevelButton(a)) Open(*button, LvPass);
}

void ClassicSelectLevel::SetRedLocks() {
    for (int a = MaxOpenedLevel() + 2; a <= kLevelCount; ++a)
        if (GameObject* button = LevelButton(a)) PlaceMarker(lockPrefab, *button);
}

// With all 175 levels opened this looks for button 176, finds none and places nothing.
void ClassicSelectLevel::SetYellowLock() {
    GameObject* button = LevelButton(MaxOpenedLevel() + 1);
    if (!button) return;
    Open(*button, LvCurrent);
    PlaceMarker(yellowLockPrefab, *button);
}

void ClassicSelectLevel::CheckAndSetDenyLevel() {
    if (Run().constructedLevel <= 0) return;
    const int m = MaxOpenedLevel();
    for (int a : {m, m - 1})
        if (GameObject* button = LevelButton(a)) PlaceMarker(brickPrefab, *button);
}

void ClassicSelectLevel::PlaceMarker(const std::string& templateName, GameObject& button) {
    // A child of its button, so that it pages with it; the template (tagged "Lock") places its
    // picture.
    if (!templateName.empty()) engine().Instantiate(templateName, button);
}

void ClassicSelectLevel::ClearLocks() {
    // Markers on pages out of view count too.
    for (const auto& o : engine().Objects())
        if (o && TagOf(o->tag) == Tag::Lock && !o->IsBeingDestroyed()) engine().Destroy(*o);
}

void ClassicSelectLevel::OnNumberClick(int num) {
    // Only the level just above the highest opened one goes to the dialog; any other number starts
    // its battle at once.
    if (num == MaxOpenedLevel() + 1) {
        GameObject* dialog = buyLevelDialogObject.Get();
        if (!dialog) return;
        dialog->SetActive(true);
        if (auto* buy = dialog->GetComponent<ClassicBuyLevelDialog>()) {
            // The dialog is told its level before it is shown.
            buy->selectedLevelNumber = num;
            buy->ShowTheDialog();
        }
        return;
    }
    ClassicGame::StartLevel(engine(), num);
}

void ClassicSelectLevel::Button_Back() { engine().LoadScene("1_Menu"); }

void ClassicSelectLevel::SelectCurrentLevel() {
    // The keys and the pad start on the level the player is most likely to play, and the grid
    // opens on its page.
    auto* events = EventSystem::Of(engine());
    if (!events) return;
    // With 2 opened and a constructed level the open count is 0, so the selection falls on level
    // 3, the one for sale. Counts above 175 stop at the last button.
    const int level = GetMaxOpenedLevel() >= 1 ? std::min(GetMaxOpenedLevel(), kLevelCount) : MaxOpenedLevel() + 1;
    GameObject* button = LevelButton(level);
    if (auto* b = button ? button->GetComponent<UIButton>() : nullptr; b && b->Interactable())
        events->SetSelectedGameObject(button);
}

}  // namespace iv
