#include "app/GameSetUp.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "app/AudioSetup.h"
#include "app/BakedSprites.h"
#include "app/BattleStateHash.h"
#include "app/Game.h"
#include "battle/ClassicPlayerFire.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "game/GameSession.h"
#include "game/Modules.h"
#include "game/UserProfileModule.h"
#include "leveltools/LevelCsv.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/HouseAdView.h"
#include "platform/services/Services.h"
#include "platform/storage/StoreSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/ScreenLayout.h"
#include "progression/ClassicSelectLevel.h"
#include "scenes/BattleLayers.h"
#include "scenes/LevelMakerScene.h"
#include "scenes/Placeholder.h"
#include "scenes/Scenes.h"
#include "scenes/StartupScene.h"

namespace iv::app {

nlohmann::ordered_json ReportState(Engine& engine) {
    const RunState& run = GameSession::Of(engine).run;
    const BattleState& battle = GameSession::Of(engine).battle;
    nlohmann::ordered_json j;
    j["scene"] = engine.ActiveScene();
    if (scenes::IsPlaceholderScene(engine)) j["placeholder"] = true;
    j["frames"] = engine.FrameCount();
    j["game_seconds"] = engine.time().time;
    j["level"] = run.currentLevelNumber;
    j["stage"] = run.currentStage;
    j["gameWin"] = battle.gameWin;
    j["gameOver"] = battle.gameOver;
    j["score"] = battle.playerScoreAtThisLevel;
    j["sessionScore"] = run.playerSessionScore;
    j["life"] = run.playerLife;
    j["born"] = battle.bornNPC;
    j["alive"] = battle.nowNPCOnTheMap;
    j["kills"] = {battle.numberOfNPCsDestroyedType1, battle.numberOfNPCsDestroyedType2,
                  battle.numberOfNPCsDestroyedType3, battle.numberOfNPCsDestroyedType4};
    j["player"] = nullptr;
    // Player 1's tank (in a battle of two, by its player).
    GameObject* first =
        battle.numberOfPlayers == 2 ? ClassicPlayerMove::TankOf(engine, 1) : engine.FindWithTag("Player");
    if (GameObject* tank = first) {
        static const char* kDirectionNames[] = {"Up", "Down", "Left", "Right"};
        const Vec3 p = tank->Position();
        const auto* move = tank->GetComponent<ClassicPlayerMove>();
        const auto* shield = tank->GetComponent<Shield>();
        j["player"] = {{"x", p.x},
                       {"y", p.y},
                       {"class", run.playerClass},
                       {"direction", move ? kDirectionNames[static_cast<int>(move->currentDirection)] : "Up"},
                       {"pantone", move && move->pantoneEnable},
                       {"shield", shield && shield->shieldEnable}};
    }
    j["playerBullets"] = ClassicPlayerFire::BulletsInFlight(engine, "Bullet_Player1");
    if (battle.numberOfPlayers == 2 || run.players == 2) {
        // Each player of a battle of two; the fields above stay player 1's (score and kills the
        // level's).
        j["numberOfPlayers"] = battle.numberOfPlayers;
        j["players"] = nlohmann::ordered_json::array();
        for (int p = 1; p <= 2; ++p) {
            nlohmann::ordered_json one;
            one["player"] = p;
            one["x"] = nullptr;
            one["y"] = nullptr;
            if (const GameObject* tank = ClassicPlayerMove::TankOf(engine, p)) {
                one["x"] = tank->Position().x;
                one["y"] = tank->Position().y;
                const auto* move = tank->GetComponent<ClassicPlayerMove>();
                one["stunned"] = move && move->stunned;
            }
            one["life"] = run.Life(p);
            one["class"] = run.Class(p);
            one["out"] = battle.playerOut[static_cast<size_t>(p)];
            one["score"] = battle.scoreOfPlayer[static_cast<size_t>(p)];
            one["sessionScore"] = run.SessionScore(p);
            one["kills"] = {battle.KillsOf(p, 1), battle.KillsOf(p, 2), battle.KillsOf(p, 3), battle.KillsOf(p, 4)};
            one["bullets"] = ClassicPlayerFire::BulletsInFlight(engine, "Bullet_Player" + std::to_string(p));
            j["players"].push_back(one);
        }
    }
    if (const auto* hash = BattleStateHash::Of(engine)) j["state_hash"] = hash->Text();
    // From the pause request on: while the pause's interstitial is up the clock already stands.
    j["paused"] = run.pause || engine.time().timeScale == 0;
    j["bonus"] = nullptr;
    for (GameObject* bonus : engine.FindGameObjectsWithTag("Bonus")) {
        if (bonus->IsBeingDestroyed()) continue;
        std::string name = bonus->name;
        if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
        const Vec3 p = bonus->Position();
        j["bonus"] = {{"name", name}, {"x", p.x}, {"y", p.y}};
        break;
    }
    j["profile"] = nullptr;
    if (const auto* p = Modules::Of(engine).userProfile.Get())
        j["profile"] = {{"score", p->playerScore},
                        {"hiScore", p->playerHiScore},
                        {"maxOpened", p->playerMaxOpenedLevel},
                        {"coins", p->purchaseBalanceCoins},
                        {"lives", p->purchaseBalanceLife},
                        {"stars", p->purchaseBalanceStars},
                        {"shields", p->purchaseBalanceShields},
                        {"shovels", p->purchaseBalanceShovels}};
    return j;
}

nlohmann::ordered_json ControlsJson(const Engine& engine) {
    nlohmann::ordered_json j;
    j["width"] = Screen::Width();
    j["height"] = Screen::Height();
    j["controls"] = nlohmann::ordered_json::array();
    if (const auto* events = EventSystem::Of(engine))
        for (const ControlArea& c : events->Controls())
            j["controls"].push_back(
                {{"name", c.name}, {"x", c.area.x}, {"y", c.area.y}, {"w", c.area.w}, {"h", c.area.h}});
    return j;
}

namespace {
// The level CSV files of --level-csv and --play-csv; false (reported) when one cannot be read.
bool ReadLevelFiles(const Options& options, scenes::StartRequest& request) {
    for (auto [path, file, text] : {std::tuple{&options.levelCsv, &request.levelCsvFile, &request.levelCsvText},
                                    std::tuple{&options.playCsv, &request.playCsvFile, &request.playCsvText}}) {
        if (path->empty()) continue;
        std::string error;
        // A replay brings the text it was recorded with; it is held to the same bounds.
        auto content = file == &request.playCsvFile && options.playCsvText ? options.playCsvText
                                                                           : LevelCsv::ReadFile(*path, error);
        if (content) {
            error = LevelCsv::CheckBounds(*content);
            if (!error.empty()) error = *path + ": " + error;
        }
        if (!error.empty()) {
            logging::Write(LogLevel::Error, error);
            return false;
        }
        *file = *path;
        *text = std::move(*content);
    }
    // The maker's file alone is enough to say where to go.
    if (!options.levelCsv.empty() && request.scene.empty() && !request.level && options.playCsv.empty())
        request.scene = scenes::kLevelMakerScene;
    return true;
}

// The house ads are the game's own: they promote the player's next level (the highest opened,
// which level selection opens on) and a click on one takes the player to level selection, on
// that level's page, except in the middle of a battle (which it would throw away).
void PromoteTheNextLevel(Engine& engine) {
    auto* services = engine.GetSystem<Services>();
    auto* house = services ? dynamic_cast<HouseAdNetwork*>(&services->ads()) : nullptr;
    if (!house) return;
    Engine* e = &engine;
    HousePromotion promotion;
    promotion.nextLevel = [e] {
        const UserProfileModule* profile = Modules::Of(*e).userProfile.Get();
        return std::clamp(profile ? profile->playerMaxOpenedLevel : 1, 1, ClassicSelectLevel::kLevelCount);
    };
    promotion.canOpen = [e] {
        const std::string& scene = e->ActiveScene();
        return scene != "3_Game" && scene != scenes::kStartupScene && e->PendingScene().empty();
    };
    promotion.open = [e](int) {
        GameSession::Of(*e).run.constructedLevel = 0;  // the editor's pending map is not chosen here
        e->LoadScene("2_SelectLevel");
    };
    house->SetPromotion(std::move(promotion));
}
}  // namespace

bool RegisterGame(Engine& engine, const Options& options) {
    for (auto& step : GameSetUpSteps(engine, options))
        if (!step()) return false;
    return true;
}

std::vector<std::function<bool()>> GameSetUpSteps(Engine& engine, const Options& options) {
    return {
        // Each step is a task of its own in the browser, so each is kept short.
        [&engine, &options] {
            GameSession::Of(engine).StartRun();
            auto& store = engine.AddSystem(std::make_unique<StoreSystem>(
                engine.GetSystem<Services>()->application().DataFolder() + "/ironvale.db"));
            // The command line's play server and nick are the settings' own, as if typed there.
            if (!options.playServer.empty()) store.Store().SetString("PlayServer2Players", options.playServer);
            if (!options.nick.empty()) store.Store().SetString("Nick", options.nick);
            return true;
        },
        [&engine] {
            engine.AddSystem(std::make_unique<TweenSystem>(engine.time()));
            return true;
        },
        [&engine] {
            InstallAudio(engine);
            return true;
        },
        [&engine] {
            engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderConfig{.bakedSprites = BakedSprites()}));
            return true;
        },
        [&engine] {
            // Before the event system: a screen turned this frame is laid out before pointers
            // are handled.
            ScreenLayouts::Of(engine);
            InputKinds::Of(engine);  // hints follow the input used last, from the first frame
            engine.AddSystem(std::make_unique<EventSystem>(engine));
            HouseAdView::Install(engine);
            PromoteTheNextLevel(engine);
            return true;
        },
        [&engine] {
            engine.AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
            engine.AddSystem(std::make_unique<BattleStateHash>(engine));  // after the physics: folds each step's result
            return true;
        },
        [&engine, &options] {
            // Every run comes up through the start-up scene, so the long-lived modules exist
            // wherever it goes next.
            // With --invite, --level is the level the invitation proposes, not a battle to start in.
            scenes::StartRequest request{options.scene == scenes::kStartupScene ? "" : options.scene,
                                         options.invite.empty() ? options.level : std::nullopt, options.players};
            // A run of two players from the start (its battle, or a scene such as the tally).
            GameSession::Of(engine).run.players = options.players;
            // The replay of an online battle's recording plays as that battle (no interstitial,
            // the nicks on the tally); the battle itself is marked by its lockstep.
            if (options.onlineNicks) {
                RunState& run = GameSession::Of(engine).run;
                run.online = true;
                run.playerNicks = *options.onlineNicks;
            }
            if (!ReadLevelFiles(options, request)) return false;
            scenes::RegisterAll(engine, request);
            if (!request.scene.empty() && !engine.HasScene(request.scene)) {
                logging::Writef(LogLevel::Error, "no scene named \"%s\"", request.scene.c_str());
                return false;
            }
            return true;
        },
        [&engine] {
            engine.LoadSceneNow(scenes::kStartupScene);
            return true;
        }};
}

}  // namespace iv::app
