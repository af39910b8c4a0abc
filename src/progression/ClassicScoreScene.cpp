#include "progression/ClassicScoreScene.h"

#include <algorithm>

#include "battle/ClassicGame.h"
#include "game/AudioModule.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
void Show(UIText* text, int value) {
    if (!text) return;
    text->gameObject().SetActive(true);
    text->text = std::to_string(value);
}

void Activate(const ObjectRef& object, bool active = true) {
    if (object) object->SetActive(active);
}
}  // namespace

// The strings here must match those given to Invoke, InvokeRepeating and CancelInvoke further
// down, since the timers know the methods by name alone.
void ClassicScoreScene::Awake() {
    IronvaleOnline::Awake();
    Bind("ButtonsActivate", [this] { ButtonsActivate(); });
    Bind("CalculateValues", [this] { CalculateValues(); });
    Bind("EnableCalculateTimer", [this] { EnableCalculateTimer(); });
    Bind("VolumeFadeOut", [this] { VolumeFadeOut(); });
    Bind("HideHiScoreContainer", [this] { HideHiScoreContainer(); });
    Bind("ActivateScene", [this] { ActivateScene(); });
    Bind("OnButtonNext", [this] { OnButtonNext(); });
    Bind("OnButtonMenu", [this] { OnButtonMenu(); });
    Bind("OnButtonRetry", [this] { OnButtonRetry(); });
}

bool ClassicScoreScene::Lost() const {
    // A win stands even when a game over came after it (the eagle hit in the seconds before the
    // hand-off): the next level is already open and saved.
    return Battle().gameOver && !Battle().gameWin;
}

void ClassicScoreScene::Start() {
    if (Lost())
        CheckNeedHiScoreAnimation();
    else
        CheckGameComplete();
    UpdateAndSaveScoreValues();
}

void ClassicScoreScene::Update() {
    // Back (Escape, pad B, the phone's back key) is the Menu button once it is shown.
    if (backButton && backButton->activeInHierarchy() && Input(engine().input()).GetButtonDown("Cancel"))
        OnButtonMenu();
}

void ClassicScoreScene::CheckGameComplete() {
    if (Run().currentLevelNumber == kLastLevel) {
        // The tally goes on when the player closes the message (its Close calls ActivateScene).
        ShowMessage(MessageTypes::ClassicGameComplete, "");
        return;
    }
    ActivateScene();
}

void ClassicScoreScene::CheckNeedHiScoreAnimation() {
    // The best is the higher of the players' run scores (a battle of one: the one).
    if (!sUserProfile || sUserProfile->playerHiScore >= Run().BestSessionScore()) {
        ActivateScene();
        return;
    }
    Invoke("HideHiScoreContainer", kHiScoreSeconds);
    Activate(hiScoreContainer);
    if (hiScoreMusicContainer)
        if (auto* music = hiScoreMusicContainer->GetComponent<AudioSource>()) music->SetEnabled(true);
    sUserProfile->playerHiScore = Run().BestSessionScore();
    ShowHiScoreValue();
}

void ClassicScoreScene::ShowHiScoreValue() {
    if (!hiScoreContainer || !hiScoreValueContainer) return;
    const std::string s = std::to_string(Run().BestSessionScore());
    const int n = static_cast<int>(s.size());
    const Vec3 anchor = hiScoreValueContainer->Position();
    for (int i = 0; i < n; ++i) {
        const std::string& digit = numbers[static_cast<size_t>(s[static_cast<size_t>(i)] - '0')];
        if (digit.empty()) continue;
        const float x = anchor.x + 4.0f * static_cast<float>(i) - 4.0f * static_cast<float>(n % 4) - 1.5f;
        GameObject* picture = engine().Instantiate(digit, Vec3{x, anchor.y, anchor.z});
        if (!picture) continue;
        picture->SetLocalScale(hiScoreValueContainer->LocalScale());
        picture->SetParent(hiScoreContainer.Get(), true);
    }
}

void ClassicScoreScene::UpdateAndSaveScoreValues() {
    if (levelNumberText) levelNumberText->text = std::to_string(Run().currentLevelNumber);
    if (sessionScoreText) {
        sessionScoreText->text = std::to_string(Run().playerSessionScore);
        if (TwoPlayers())
            sessionScoreText->text = Run().PlayerLabel(1) + " " + std::to_string(Run().playerSessionScore) + "  " +
                                     Run().PlayerLabel(2) + " " + std::to_string(Run().player2SessionScore);
    }
    if (!sUserProfile) return;
    if (hiSessionScoreText) hiSessionScoreText->text = std::to_string(sUserProfile->playerHiScore);
    // The level's points are both players' together.
    sUserProfile->playerScore += Battle().playerScoreAtThisLevel;
    sUserProfile->needSaveAllTrigger = true;
}

void ClassicScoreScene::ActivateScene() {
    calculateTimerEnable = true;
    Invoke("ButtonsActivate", 1);
    // A second start (two messages closed) must not count twice as fast.
    CancelInvoke("CalculateValues");
    InvokeRepeating("CalculateValues", kTickSeconds, kTickSeconds);
}

// Returns a reference because CalculateValues advances the counter through it. The counter holds
// the next number to show, so it ends one above the row's kills.
int& ClassicScoreScene::Shown(int type) {
    switch (type) {
        case 1: return quantityPlayer1Tank1;
        case 2: return quantityPlayer1Tank2;
        case 3: return quantityPlayer1Tank3;
        default: return quantityPlayer1Tank4;
    }
}

// The type must be 1 to 4, as type - 1 indexes the array. The result may be null, which Show
// accepts.
UIText* ClassicScoreScene::PointsText(int type) const {
    const ComponentRef<UIText>* texts[] = {&scorePlayer1Tank1Text, &scorePlayer1Tank2Text, &scorePlayer1Tank3Text,
                                           &scorePlayer1Tank4Text};
    return texts[type - 1]->Get();
}

UIText* ClassicScoreScene::CountText(int type) const {
    const ComponentRef<UIText>* texts[] = {&quantityPlayer1Tank1Text, &quantityPlayer1Tank2Text,
                                           &quantityPlayer1Tank3Text, &quantityPlayer1Tank4Text};
    return texts[type - 1]->Get();
}

bool ClassicScoreScene::TwoPlayers() const { return Run().players == 2; }

void ClassicScoreScene::CalculateValuesOfTwo() {
    const BattleState& b = Battle();
    int row = 0;
    for (int k = 1; k <= 4 && row == 0; ++k)
        if (Shown(k) <= std::max(b.KillsOf(1, k), b.KillsOf(2, k))) row = k;
    if (row == 0) {
        Show(totalAmountOfPlayer1TanksText.Get(), b.KillsOf(1));
        Show(totalAmountOfPlayer2TanksText.Get(), b.KillsOf(2));
        Show(totalPointsPlayer1Text.Get(), b.scoreOfPlayer[1]);
        Show(totalPointsPlayer2Text.Get(), b.scoreOfPlayer[2]);
        if (UIText* level = levelTotalText.Get()) {
            level->gameObject().SetActive(true);
            level->text = "LEVEL " + std::to_string(b.KillsOf(1) + b.KillsOf(2)) + " TANKS " +
                          std::to_string(b.playerScoreAtThisLevel) + " PTS";
        }
        return;
    }
    const int q = Shown(row);
    const int q1 = std::min(q, b.KillsOf(1, row)), q2 = std::min(q, b.KillsOf(2, row));
    Show(PointsText(row), q1 * PointsOfType(row));
    Show(CountText(row), q1);
    Show(scorePlayer2TankText[static_cast<size_t>(row - 1)].Get(), q2 * PointsOfType(row));
    Show(quantityPlayer2TankText[static_cast<size_t>(row - 1)].Get(), q2);
    if (comAudioSource) comAudioSource->Play();
    if (q == std::max(b.KillsOf(1, row), b.KillsOf(2, row))) {
        calculateTimerEnable = false;
        Invoke("EnableCalculateTimer", kRowPauseSeconds);
    }
    Shown(row) = q + 1;
}

void ClassicScoreScene::CalculateValues() {
    if (!calculateTimerEnable) return;
    if (TwoPlayers()) {
        CalculateValuesOfTwo();
        return;
    }
    int row = 0;
    for (int k = 1; k <= 4 && row == 0; ++k)
        if (Shown(k) <= Battle().KillsOfType(k)) row = k;
    if (row == 0) {
        int total = 0;
        for (int k = 1; k <= 4; ++k) total += Battle().KillsOfType(k);
        Show(totalAmountOfPlayer1TanksText.Get(), total);
        return;
    }
    const int q = Shown(row);
    Show(PointsText(row), q * PointsOfType(row));
    Show(CountText(row), q);
    if (comAudioSource) comAudioSource->Play();
    if (q == Battle().KillsOfType(row)) {
        calculateTimerEnable = false;
        Invoke("EnableCalculateTimer", kRowPauseSeconds);
    }
    Shown(row) = q + 1;
}

void ClassicScoreScene::ButtonsActivate() {
    EventSystem* events = EventSystem::Of(engine());
    if (Lost()) {
        Run().coinShow = false;  // shown or not, a coin is paid by the tally of its own win only
        Activate(retryButton);
        Activate(backButton);
        if (events && backButton) events->SetSelectedGameObject(backButton.Get());
        return;
    }
    Activate(nextButton);
    if (Run().coinShow) {
        Run().coinShow = false;
        if (!coinUpAnimation.empty()) engine().Instantiate(coinUpAnimation, Vec3{15, -23, 0});
        if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndSFX_Coin, 1);
        if (sUserProfile) {
            sUserProfile->purchaseBalanceCoins += 1;
            sUserProfile->SavePurchasesBalance(0, "");
        }
    }
    Activate(backButton);
    // After a win the way on is the likely choice: Enter or pad A takes it at once.
    if (events && nextButton) events->SetSelectedGameObject(nextButton.Get());
}

void ClassicScoreScene::HideHiScoreContainer() {
    if (!hiScoreContainer || !hiScoreContainer->activeSelf()) return;
    hiScoreContainer->SetActive(false);
    Run().ResetSessionScores();
    InvokeRepeating("VolumeFadeOut", 0, 0.1);
    ActivateScene();
}

void ClassicScoreScene::VolumeFadeOut() {
    if (!hiScoreMusicContainer) return;
    auto* music = hiScoreMusicContainer->GetComponent<AudioSource>();
    // Clamped, so ten steps of 0.1 end on silence rather than a hair above or below it.
    if (music && music->volume != 0) music->volume = std::max(0.0f, music->volume - 0.1f);
    // Repeated subtraction of 0.1f can leave a tiny remainder instead of 0, so anything under 1e-4
    // counts as silence.
    if (music && music->volume < 1e-4f) {
        music->volume = 0;
        music->Stop();  // a looping tune at silence would still be mixed
    }
}

bool ClassicScoreScene::Leave() {
    // The scene changes at the end of the frame: a click and a key in the same frame must not
    // go on two levels, or go on and back to the menu.
    if (leaving) return false;
    leaving = true;
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndMenu_1, 0.5f);
    return true;
}

// Unlike Menu and Retry, this keeps playerSessionScore, so the score carries on into the next
// level. Clearing constructedLevel ends the constructed-level state first.
void ClassicScoreScene::OnButtonNext() {
    if (!Leave()) return;
    Run().constructedLevel = 0;
    Run().currentLevelNumber += 1;
    engine().LoadScene("3_Game");
}

void ClassicScoreScene::OnButtonMenu() {
    if (!Leave()) return;
    Run().ResetSessionScores();
    engine().LoadScene("1_Menu");
}

void ClassicScoreScene::OnButtonRetry() {
    if (!Leave()) return;
    Run().ResetSessionScores();
    ClassicGame::StartLevel(engine(), Run().currentLevelNumber);  // the same players again
}

}  // namespace iv
