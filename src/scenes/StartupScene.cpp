#include "scenes/StartupScene.h"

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
#include "scenes/Scenes.h"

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
            engine().LoadScene(request.scene);
            return;
        }
        if (request.level) {
            ClassicGame::StartLevel(engine(), *request.level);
            return;
        }
        int level = 1;
        if (auto* o = engine().Find("_UserProfile"))
            if (auto* profile = o->GetComponent<UserProfileModule>()) level = profile->playerMaxOpenedLevel;
        ClassicGame::StartLevel(engine(), level);
    }
};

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

        GameObject& audioObject = Module(e, "_Audio");
        auto& audio = audioObject.AddComponent<AudioModule>();
        audio.generalAudio = "Audio_General";
        audio.musicAudio = "Audio_Music";
        audio.playerAudio = "Audio_Player";
        audio.worldAudio = "Audio_World";
        audio.LoadClips();

        Module(e, "_Authorization").AddComponent<AuthorizationModule>();
        Module(e, "_UserProfile").AddComponent<UserProfileModule>();

        e.CreateObject("StartupHandOff").AddComponent<StartupHandOff>().request = request;
    });
}

}  // namespace iv::scenes
