// The services of tests: every member a fake the test drives, installed on the test's engine.
#pragma once

#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeApplication.h"
#include "platform/services/FakeConnectivity.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FakeSignIn.h"
#include "platform/services/FakeVibrator.h"
#include "platform/services/Services.h"

namespace iv {

class Engine;

struct FakeServices {
    Services* services = nullptr;
    FakeApplication* application = nullptr;
    FakeAdNetwork* ads = nullptr;
    FakeRemoteConfig* remoteConfig = nullptr;
    FakeSignIn* signIn = nullptr;
    FakeVibrator* vibrator = nullptr;
    FakeConnectivity* connectivity = nullptr;

    // The platform kind is a phone unless the test says otherwise.
    static FakeServices Install(Engine& engine, PlatformKind platform = PlatformKind::Android);
};

}  // namespace iv
