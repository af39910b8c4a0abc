/*
 * Builds a test engine with fake services, a store on disk and an ad log that does not echo, then
 * drives the ad manager through start-up, failed loads and trips to the background. Create only
 * wakes the manager; Started also answers a pending initialization and runs until IsAdsInited.
 */
#include "AdRig.h"

#include <gtest/gtest.h>

#include "platform/storage/StoreSystem.h"

namespace iv::test {

AdRig::AdRig(std::string path) {
    // Each rig's engine has an ad manager of its own.
    EXPECT_FALSE(AdManager::Ins(t.engine()));
    if (path.empty()) {
        // dir is declared before t, so the engine and its store are destroyed first and the
        // directory holding the file goes last.
        dir = std::make_unique<TempDir>();
        path = dir->File("store.db");
    }
    storePath = path;
    fakes = FakeServices::Install(t.engine());
    t->AddSystem(std::make_unique<StoreSystem>(storePath));
    log().echo = false;
}

AdsSetting AdRig::Network() {
    AdsSetting s;
    s.IsUseAdmob = true;
    s.BANNER_ID = "banner-id";
    s.FULL_ID = "full-id";
    s.REWARD_ID = "reward-id";
    s.AOA_ID = "aoa-id";
    s.IsShowBanner = true;
    s.MaxClickBanner = 2;
    return s;
}

KeyValueStore& AdRig::store() { return *StoreSystem::Of(t.engine()); }

AdManager& AdRig::Create(const AdsSetting& sceneRecord, bool isAutoLoadFull, const std::string& name) {
    t->RegisterTemplate(name, [sceneRecord, isAutoLoadFull](GameObject& o) {
        auto& manager = o.AddComponent<AdManager>();
        manager.androidSetting = sceneRecord;
        manager.isAutoLoadFull = isAutoLoadFull;
    });
    GameObject* o = t->Instantiate(name);
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<AdManager>();
}

AdManager& AdRig::Started(const AdsSetting& sceneRecord, bool isAutoLoadFull) {
    AdManager& manager = Create(sceneRecord, isAutoLoadFull);
    Frames(1);
    // Without the network path nothing is pending, and the manager gets ready unaided.
    if (ads().initializePending()) ads().CompleteInitialization();
    EXPECT_TRUE(t.RunUntil([&] { return manager.IsAdsInited; }, 10));
    return manager;
}

void AdRig::FailLoads(AdKind kind, int n) {
    for (int i = 0; i < n; ++i) {
        ads().FailLoad(kind, AdError{2, "Network error."});
        // This frame lets the manager ask again, so the next pass has a load to fail.
        Frames(1);
    }
}

void AdRig::LeaveAndReturn(double awaySeconds) {
    ads().AppStateChanged(AppState::Background);
    Frames(1);
    t.clock().Advance(awaySeconds);
    ads().AppStateChanged(AppState::Foreground);
    Frames(3);  // the notice, then the main-thread step
}

}  // namespace iv::test
