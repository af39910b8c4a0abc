#include "bonuses/ClassicBonusPanel.h"

#include "ads/AdManager.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "bonuses/BonusShop.h"
#include "game/AudioModule.h"
#include "game/UserProfileModule.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
void Show(const ComponentRef<UIText>& text, int value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

std::string ClassicBonusPanel::TabOf(const std::string& bonus) {
    if (bonus == "Live") return "Life";
    if (bonus == "Star") return "Stars";
    if (bonus == "Shield") return "Shields";
    if (bonus == "Shovel") return "Shovels";
    return "Coins";
}

void ClassicBonusPanel::Awake() {
    IronvaleOnline::Awake();
    // A request for a life belongs to the game over it was made in; one left over from an
    // earlier battle must not turn a later visit to the shop into a continue.
    Run().clickOnLiveBonus = false;
}

void ClassicBonusPanel::OnEnable() { BonusPanelUpdate(); }

void ClassicBonusPanel::BonusPanelUpdate() {
    if (!sUserProfile) return;
    Show(bonusLifeText, sUserProfile->purchaseBalanceLife);
    Show(bonusStarsText, sUserProfile->purchaseBalanceStars);
    Show(bonusShieldsText, sUserProfile->purchaseBalanceShields);
    Show(bonusShovelsText, sUserProfile->purchaseBalanceShovels);
    Show(bonusLifeText2, sUserProfile->purchaseBalanceLife);
    Show(bonusStarsText2, sUserProfile->purchaseBalanceStars);
    Show(bonusShieldsText2, sUserProfile->purchaseBalanceShields);
    Show(bonusShovelsText2, sUserProfile->purchaseBalanceShovels);
}

void ClassicBonusPanel::Update() {
    if (noticeUntil >= 0 && engine().time().realtimeSinceStartup >= noticeUntil) {
        noticeUntil = -1;
        if (noticeText) noticeText->text.clear();
    }
    HandleShortcuts();
}

// The buttons stay off the key navigation (the arrows and A drive the tank), so keys and the
// pad reach them directly: 1-4 or X, Y, LB, RB ask for Live, Star, Shield, Shovel; 5 or Start
// opens the shop.
void ClassicBonusPanel::HandleShortcuts() {
    const EventSystem* events = EventSystem::Of(engine());
    if (events && events->inputCaptured) return;  // a full-screen ad has the keys
    // A paused battle (its menu, the shop) or one whose pause waits for its interstitial.
    if (Run().pause || engine().time().timeScale == 0) return;
    const InputState& in = engine().input();
    static const struct {
        Key key;
        PadButton pad;
        const char* bonus;
    } kShortcuts[] = {{Key::Num1, PadButton::X, "Live"},
                      {Key::Num2, PadButton::Y, "Star"},
                      {Key::Num3, PadButton::LeftShoulder, "Shield"},
                      {Key::Num4, PadButton::RightShoulder, "Shovel"}};
    for (const auto& s : kShortcuts)
        if (in.Pressed(s.key) || in.PadPressed(s.pad)) {
            ActivateBonus(s.bonus);
            return;
        }
    if (in.Pressed(Key::Num5) || in.PadPressed(PadButton::Start))
        InstantiateBonusShop(Battle().gameOver ? "Life" : "Coins");
}

void ClassicBonusPanel::ActivateBonus(const std::string& bonus, int player) {
    if (!AdManager::Ins(engine())) return;
    // Asking for a life while the battle is lost: should the video fail, the shop's back button
    // still continues the battle once lives are in stock.
    if (bonus == "Live" && Battle().gameOver) {
        Run().clickOnLiveBonus = true;
        Run().clickOnLiveBonusPlayer = player;
    }
    // A rated battle is played again by the server, which has no ad network to watch it with.
    if (Run().rated) return GiveBonus(bonus, player);
    const bool videoReady =
        !AdManager::Ins(engine())->curSetting.IsUseAdmob || AdManager::Ins(engine())->IsRewardVideoAvailable();
    ComponentRef<ClassicBonusPanel> self(this);
    AdManager::Ins(engine())->ShowRewardedVideo([self, bonus, player, videoReady](bool rewarded) {
        if (!self) return;  // the battle is over; the reward has nowhere to go
        if (!rewarded) {
            self->ShowNotice(videoReady ? "WATCH TO THE END FOR THE REWARD" : "NO VIDEO READY - TRY AGAIN SOON");
            return;
        }
        self->GiveBonus(bonus, player);
    });
}

void ClassicBonusPanel::GiveBonus(const std::string& bonus, int asked) {
    // A button acts on the player of its half (player 1 alone).
    const int player = asked == 2 && Battle().numberOfPlayers == 2 ? 2 : 1;
    GameObject* tank = ClassicPlayerMove::TankOf(engine(), player);
    auto* move = tank ? tank->GetComponent<ClassicPlayerMove>() : nullptr;
    RunState& run = Run();
    if (bonus == "Live") {
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndBonus_Life, 1);
        if (Battle().gameOver) {
            if (ClassicGame* game = ClassicGame::Of(engine())) {
                game->StopGameOver(player);
                // The continue spent a stored life: written now, so quitting the game before
                // the next full save cannot give it back.
                if (sUserProfile) sUserProfile->SavePurchasesBalance(0, "");
                BonusPanelUpdate();
            }
        } else {
            // A player out of tanks while the other plays on comes back with it (the spawner).
            run.Life(player) += 1;
            if (ClassicGame* game = ClassicGame::Of(engine())) game->ShowLives();
        }
    } else if (bonus == "Star") {
        if (run.Class(player) < kTopClass) {
            run.Class(player) += 1;
            // Without a tank the next one takes the class up when it comes; nothing to hear now.
            if (move) {
                move->bulletSpeed = kUpgradedBulletSpeed;
                move->UpdateAnimation();
                if (sAudio) sAudio->PlaySoundWorld(sAudio->sndTank_Upgrade, 1);
            }
        }
    } else if (bonus == "Shield") {
        if (auto* shield = tank ? tank->GetComponent<Shield>() : nullptr) {
            shield->ShieldOn(kShieldSeconds);
            if (sAudio) sAudio->PlaySoundWorld(sAudio->sndTank_Upgrade, 1);
        }
    } else if (bonus == "Shovel") {
        if (ClassicGame* game = ClassicGame::Of(engine())) game->EnableShovelBonus();
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndTank_Upgrade, 1);
    }
    // The keys go back to the tank, not to the button just pressed.
    if (EventSystem* events = EventSystem::Of(engine())) events->SetSelectedGameObject(tank);
}

void ClassicBonusPanel::InstantiateBonusShop(const std::string& tab, int player) {
    if (bonusShop.empty() || engine().Find(bonusShop + "(Clone)")) return;
    ClassicGame* game = ClassicGame::Of(engine());
    auto* menu = game ? game->GetComponent<ClassicMenuInGame>() : nullptr;
    if (!menu) return;
    menu->Pause(true);
    // Refused (the level's first seconds, a toggle just made): the shop must not open over a
    // running battle, which its back button would then pause instead of resuming.
    if (engine().time().timeScale != 0) return;
    if (tab == "Life" && Battle().gameOver) {
        Run().clickOnLiveBonus = true;
        Run().clickOnLiveBonusPlayer = player;
    }
    GameObject* shopObject = engine().Instantiate(bonusShop);
    if (auto* shop = shopObject ? shopObject->GetComponent<BonusShop>() : nullptr) shop->SwitchTab(tab);
}

void ClassicBonusPanel::ShowNotice(const std::string& text) {
    if (!noticeText) return;
    noticeText->text = text;
    noticeUntil = engine().time().realtimeSinceStartup + kNoticeSeconds;
}

}  // namespace iv
