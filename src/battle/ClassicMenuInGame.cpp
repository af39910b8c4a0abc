#include "battle/ClassicMenuInGame.h"

#include "ads/AdManager.h"
#include "game/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
void SetActive(const ObjectRef& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void ClassicMenuInGame::Awake() {
    IronvaleOnline::Awake();
    // The menu button and the continue button pause and resume; the shop calls Pause(true).
    Bind("Pause", [this] { PauseButton(); });
    Bind("ExitToMainMenuButton", [this] { ExitButton(); });
}

void ClassicMenuInGame::Start() {
    // The consumables panel is its own screen; a battle without it goes on without it.
    if (!bonusPanel) bonusPanel = engine().FindIncludingInactive("Buttons");
    SetActive(bonusPanel, true);
}

void ClassicMenuInGame::Update() {
    const InputState& input = engine().input();
    if (Run().online) {
        // The frame's keys are both players' (no ad captures them online); the rest of what
        // either player did comes with the frame.
        if (Run().onlineLeave) {
            ExitToMainMenuButton();
            return;
        }
        if (Run().onlineAway) PauseWhileAway();
        if (Input(input).GetKeyDown(Key::Escape)) Pause(false);
        return;
    }
    if (input.appAway || input.appWentAway) PauseWhileAway();
    // Escape stands for a pad's Back or B and the phone's back key too. Under a full-screen ad
    // the key is the ad's (it closes it), not the battle's.
    const EventSystem* events = EventSystem::Of(engine());
    if (events && events->inputCaptured) return;
    if (Input(engine().input()).GetKeyDown(Key::Escape) && !engine().Find("BonusShop(Clone)")) Pause(false);
}

void ClassicMenuInGame::OnDestroy() {
    if (engine().time().timeScale == 0) engine().SetTimeScale(1);
    Run().pause = false;
}

void ClassicMenuInGame::Pause(bool pauseBonusShop) {
    const Time& t = engine().time();
    if (t.timeSinceLevelLoad() < kSecondsBeforeFirstPause) return;
    // Closing the bonus shop is no second press of a pause control: however soon it comes, the
    // battle under the shop must resume.
    const bool shopCloses = pauseBonusShop && t.timeScale == 0 && !waitingForAd;
    if (!shopCloses && t.realtimeSinceStartup - pauseDelayTime <= kSecondsBetweenToggles) return;
    // While the interstitial of this pause is up the game is neither running nor in its menu:
    // resuming then would leave the late menu over a running battle.
    if (waitingForAd) return;
    if (t.timeScale != 0) {
        engine().SetTimeScale(0);
        // Online the pause is both players' and must fall on the same frame in both games.
        if (AdManager::Ins(engine()) && !Run().AdFree()) {
            waitingForAd = true;
            ComponentRef<ClassicMenuInGame> self(this);
            AdManager::Ins(engine())->ShowFull([self, pauseBonusShop] {
                if (!self || !self->waitingForAd) return;
                self->waitingForAd = false;
                self->PauseSteps(pauseBonusShop);
            });
        } else {
            PauseSteps(pauseBonusShop);
        }
    } else {
        Resume(pauseBonusShop);
    }
    pauseDelayTime = static_cast<float>(t.realtimeSinceStartup);
}

void ClassicMenuInGame::PauseButton() {
    if (Run().online)
        Run().onlinePauseAsked = true;
    else
        Pause(false);
}

void ClassicMenuInGame::ExitButton() {
    if (Run().online)
        Run().onlineLeaveAsked = true;
    else
        ExitToMainMenuButton();
}

void ClassicMenuInGame::PauseWhileAway() {
    const Time& t = engine().time();
    // Already standing (paused, its interstitial or the shop up, a full-screen ad), or too early.
    if (t.timeScale == 0 || waitingForAd || t.timeSinceLevelLoad() < kSecondsBeforeFirstPause) return;
    if (engine().Find("BonusShop(Clone)")) return;
    engine().SetTimeScale(0);
    PauseSteps(false);
    pauseDelayTime = static_cast<float>(t.realtimeSinceStartup);
}

void ClassicMenuInGame::PauseSteps(bool pauseBonusShop) {
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndSFX_Pause, 0.5f);
    if (!pauseBonusShop) {
        SetActive(menuCanvas, true);
        Select(continueButton.Get());
        // After the last kill, leaving goes to the tally of a won level, not a lost one.
        if (GameObject* hint = exitHint.Get())
            if (auto* text = hint->GetComponent<UIText>())
                text->text = Battle().gameWin ? kExitHintWon : Run().online ? kExitHintOnline : kExitHintLost;
    }
    SetActive(bonusPanel, false);
    SetActive(gameMenuButton, false);
    SetActive(activeJoystick, false);
    // Sounds keep real time; the standing tank's engine would rumble on under the menu.
    if (GameObject* player = engine().FindWithTag("Player"))
        if (auto* sound = player->GetComponent<AudioSource>(); sound && sound->enabled()) {
            sound->SetEnabled(false);
            silencedEngine = sound;
        }
    // The other tank of a battle of two stands silent too.
    for (GameObject* player : engine().FindGameObjectsWithTag("Player"))
        if (auto* sound = player->GetComponent<AudioSource>();
            sound && sound->enabled() && sound != silencedEngine.Get()) {
            sound->SetEnabled(false);
            silencedEngine2 = sound;
        }
    Run().pause = true;
}

void ClassicMenuInGame::Resume(bool pauseBonusShop) {
    engine().SetTimeScale(1);
    if (!pauseBonusShop) SetActive(menuCanvas, false);
    Select(activeJoystick.Get());
    SetActive(gameMenuButton, true);
    if (engine().FindWithTag("Gerb")) SetActive(bonusPanel, true);
    // A lost battle keeps its controls hidden: its tank no longer answers them.
    if (!Battle().gameOver) SetActive(activeJoystick, true);
    if (silencedEngine) silencedEngine->SetEnabled(true);
    if (silencedEngine2) silencedEngine2->SetEnabled(true);
    silencedEngine = nullptr;
    silencedEngine2 = nullptr;
    Run().pause = false;
}

void ClassicMenuInGame::ExitToMainMenuButton() {
    waitingForAd = false;
    Resume(false);
    // Leaving counts as a lost level, unless the last enemy has already gone: a won level stays
    // won (the next level is open and saved, and the tally pays its coin).
    if (!Battle().gameWin) Battle().gameOver = true;
    engine().LoadScene("4_Score");
}

void ClassicMenuInGame::Select(GameObject* object) {
    if (EventSystem* events = EventSystem::Of(engine())) events->SetSelectedGameObject(object);
}

}  // namespace iv
