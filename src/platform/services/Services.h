// The phone-only facilities as one engine system. Game code reaches them through the engine:
//
//   if (auto* services = engine().GetSystem<Services>()) services->ads().LoadInterstitial(...);
//
// The app installs the desktop implementations, tests the fakes. Once a frame, after LateUpdate,
// the system lets the ad network's own screens react and then hands every due result to game
// code, so results always arrive on the main thread and never inside the call that asked.
#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Application.h"
#include "platform/services/Connectivity.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SignIn.h"
#include "platform/services/Vibrator.h"

namespace iv {

class Engine;

class Services : public EngineSystem {
public:
    struct Set {
        std::unique_ptr<Application> application;
        std::unique_ptr<AdNetwork> ads;
        std::unique_ptr<RemoteConfig> remoteConfig;
        std::unique_ptr<SignIn> signIn;
        std::unique_ptr<Vibrator> vibrator;
        std::unique_ptr<Connectivity> connectivity;
    };

    explicit Services(Engine& engine);
    ~Services() override;

    // Every member of the set must be given; the queue is already there for them to use.
    void Install(Set set);
    MainThreadQueue& queue() { return mainQueue; }

    Application& application() const { return *installed.application; }
    AdNetwork& ads() const { return *installed.ads; }
    RemoteConfig& remoteConfig() const { return *installed.remoteConfig; }
    SignIn& signIn() const { return *installed.signIn; }
    Vibrator& vibrator() const { return *installed.vibrator; }
    Connectivity& connectivity() const { return *installed.connectivity; }

    void LateFrame() override;

private:
    Engine& world;
    // Declared before the set, so it is destroyed after it: services post to it until they are gone.
    MainThreadQueue mainQueue;
    Set installed;
};

}  // namespace iv
