#include "scenes/StartupScene.h"

#include "ads/AdManager.h"
#include "ads/RemoteConfigManager.h"
#include "battle/ClassicGame.h"
#include "game/AppModule.h"
#include "game/AudioModule.h"
#include "game/AuthorizationModule.h"
#include "game/DDOL.h"
#include "game/PlayServerClassic.h"
#include "game/UserProfileModule.h"
#include "leveltools/LevelCsvPlay.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "scenes/LoadingScreen.h"
#include "scenes/Scenes.h"
#include "shell/InvitationBoxes.h"

namespace iv::scenes {

namespace {
class StartupHandOff : public Component {
public:
    StartRequest request;
    void Start() override {
        if (!request.playCsvFile.empty()) {
            std::string summary;
            if (LevelCsvPlay::Start(engine(), request.playCsvText, request.playCsvFile, summary)) return;
        }
        if (!request.scene.empty()) {
            EndFirstOpenWindow();
            engine().LoadScene(request.scene);
            return;
        }
        if (request.level) {
            EndFirstOpenWindow();
            ClassicGame::StartLevel(engine(), *request.level, request.players);
        }
        // Otherwise the loading screen leads on to the menu.
    }

private:
    // Leaving without the loading screen: an app-open ad loaded from now on is kept for a return
    // to the app instead of covering the scene the run went to.
    void EndFirstOpenWindow() {
        if (AdManager::Ins(engine())) AdManager::Ins(engine())->ShowFirstOpen = true;
    }
};

// The record of a fresh installation: house ads of our own, an interstitial at most every 20 s
// of play, rewarded videos, a banner on the menu until it has been clicked three times, and an
// app-open ad on coming back after five minutes away or more (never at the very first open, so
// a start is not greeted by an ad).
AdsSetting InstallationAdSettings() {
    AdsSetting s;
    s.IsUseAdmob = true;
    s.BANNER_ID = "ironvale-house-banner";
    s.FULL_ID = "ironvale-house-interstitial";
    s.REWARD_ID = "ironvale-house-rewarded";
    s.AOA_ID = "ironvale-house-app-open";
    s.IsUseAppOpenAd = true;
    s.IsShowAOAFirstOpen = false;
    s.IsShowBanner = true;
    s.IsBannerInStart = false;
    s.MaxClickBanner = 3;
    s.TimeBetweenRefocusShow = 300;
    s.TimeBetweenShowFull = 20;
    s.MaxClickFull = 3;
    s.MaxClickVideo = 3;
    s.IsRefocusShowAds = true;
    return s;
}

void RegisterChannel(Engine& engine, const std::string& name, const char* group) {
    engine.RegisterTemplate(name, [group](GameObject& o) {
        auto& source = o.AddComponent<AudioSource>();
        if (auto* audio = o.engine().GetSystem<AudioSystem>())
            source.outputAudioMixerGroup = audio->mixer().FindGroup(group);
    });
}

GameObject& Module(Engine& e, const char* name) {
    GameObject& o = e.CreateObject(name);
    o.AddComponent<DDOL>();
    return o;
}
}  // namespace

void RegisterStartupScene(Engine& engine, StartRequest request) {
    RegisterChannel(engine, "Audio_General", "General");
    RegisterChannel(engine, "Audio_Music", "Music");
    RegisterChannel(engine, "Audio_Player", "Players");
    RegisterChannel(engine, "Audio_World", "World");

    engine.RegisterScene(kStartupScene, [request](Engine& e) {
        GameObject& camera = e.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();

        GameObject& app = Module(e, "_App");
        app.AddComponent<AppModule>().message = "MessageBox";
        app.AddComponent<PlayServerClassic>();
        app.AddComponent<InvitationBoxes>();  // a friend's invitation on every screen

        GameObject& audioObject = Module(e, "_Audio");
        auto& audio = audioObject.AddComponent<AudioModule>();
        audio.generalAudio = "Audio_General";
        audio.musicAudio = "Audio_Music";
        audio.playerAudio = "Audio_Player";
        audio.worldAudio = "Audio_World";
        audio.LoadClips();

        Module(e, "_Authorization").AddComponent<AuthorizationModule>();
        Module(e, "_UserProfile").AddComponent<UserProfileModule>();

        // The two ad modules keep themselves across scenes.
        auto& ads = e.CreateObject("AdManager").AddComponent<AdManager>();
        ads.androidSetting = InstallationAdSettings();
        ads.isAutoLoadFull = true;
        e.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();

        BuildLoadingScreen(e, *camera.GetComponent<Camera>(), app);

        e.CreateObject("StartupHandOff").AddComponent<StartupHandOff>().request = request;
    });
}

}  // namespace iv::scenes
