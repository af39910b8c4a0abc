// The ad layer on the fake ad network: a test engine with the fake services, a store (which a
// test may reopen as the next run of the app) and the ad layer's log kept in memory.
//
//   AdRig rig;
//   AdManager& ads = rig.Started(AdRig::Network());   // start-up done, loads requested
//   rig.FillFull();                                   // the interstitial arrives
//   ads.ShowFull([&] { ++calls; });
#pragma once

#include <memory>
#include <string>

#include "ads/AdLog.h"
#include "ads/AdManager.h"
#include "platform/services/FakeServices.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace iv::test {

class AdRig {
public:
    // storePath empty: a fresh store of the rig's own.
    explicit AdRig(std::string storePath = "");

    // A record on the network path with ids, a banner that may be shown and be clicked twice
    // before it goes; every other member at its default.
    static AdsSetting Network();

    // Makes the ad manager as a scene does: fields set first, then it wakes.
    AdManager& Create(const AdsSetting& sceneRecord, bool isAutoLoadFull = true, const std::string& name = "AdManager");
    // Creates it, lets the network finish its start-up and runs until the manager is started.
    AdManager& Started(const AdsSetting& sceneRecord, bool isAutoLoadFull = true);

    FakeAdNetwork& ads() { return *fakes.ads; }
    KeyValueStore& store();
    AdLog& log() { return AdLog::Of(t.engine()); }
    void Frames(int n) { t.RunFrames(n); }

    // Answers the oldest load of the kind and runs the frame that delivers it.
    template <class T>
    std::shared_ptr<T> Fill(AdKind kind) {
        auto ad = ads().Fill<T>(kind);
        Frames(1);
        return ad;
    }
    std::shared_ptr<InterstitialAd> FillFull() { return Fill<InterstitialAd>(AdKind::Interstitial); }
    std::shared_ptr<RewardedAd> FillReward() { return Fill<RewardedAd>(AdKind::Rewarded); }
    std::shared_ptr<AppOpenAd> FillAppOpen() { return Fill<AppOpenAd>(AdKind::AppOpen); }
    // Fails every load of the kind as it comes, n times, a frame each.
    void FailLoads(AdKind kind, int n);
    // Brings the app to the background and back after `away` seconds of wall clock.
    void LeaveAndReturn(double awaySeconds);

    std::unique_ptr<TempDir> dir;
    std::string storePath;
    TestEngine t;
    FakeServices fakes;
};

}  // namespace iv::test
