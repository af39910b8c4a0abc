#include "ads/AdManager.h"

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

void AdManager::ShowFull(std::function<void()> callback) { StartCoroutine(CallNextFrame(std::move(callback))); }

void AdManager::ShowRewardedVideo(std::function<void(bool)> callback) {
    StartCoroutine(CallNextFrame([callback = std::move(callback)] {
        if (callback) callback(false);
    }));
}

bool AdManager::CanShowAds() const {
    const KeyValueStore* store = StoreSystem::Of(engine());
    return !store || store->GetInt("RemoveAds", 0) == 0;
}

void AdManager::ShowBanner() {}

void AdManager::HideBanner() {}

Routine AdManager::CallNextFrame(std::function<void()> callback) {
    co_await NextFrame{};
    if (callback) callback();
}

}  // namespace iv
