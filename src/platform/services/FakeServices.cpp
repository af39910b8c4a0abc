// Installs the fakes.
#include "platform/services/FakeServices.h"

#include "platform/core/Engine.h"

namespace iv {

// Builds one fake for each service, installs them in a Services system added to the engine, and
// returns plain pointers through which a test can script them. Each pointer is taken before its
// unique_ptr is moved into the set, since get would return null afterwards. The returned pointers
// own nothing and are valid only while the installed services live.
FakeServices FakeServices::Install(Engine& engine, PlatformKind platform) {
    FakeServices f;
    f.services = &engine.AddSystem(std::make_unique<Services>(engine));
    MainThreadQueue& queue = f.services->queue();
    Services::Set set;
    auto app = std::make_unique<FakeApplication>();
    app->platform = platform;
    f.application = app.get();
    auto ads = std::make_unique<FakeAdNetwork>(queue);
    f.ads = ads.get();
    auto remote = std::make_unique<FakeRemoteConfig>(queue);
    f.remoteConfig = remote.get();
    auto signIn = std::make_unique<FakeSignIn>(queue);
    f.signIn = signIn.get();
    auto vibrator = std::make_unique<FakeVibrator>();
    f.vibrator = vibrator.get();
    auto connectivity = std::make_unique<FakeConnectivity>(queue);
    f.connectivity = connectivity.get();
    set.application = std::move(app);
    set.ads = std::move(ads);
    set.remoteConfig = std::move(remote);
    set.signIn = std::move(signIn);
    set.vibrator = std::move(vibrator);
    set.connectivity = std::move(connectivity);
    f.services->Install(std::move(set));
    return f;
}

}  // namespace iv
