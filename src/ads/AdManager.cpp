#include "ads/AdManager.h"

namespace iv {

void AdManager::ShowFull(std::function<void()> callback) { StartCoroutine(CallNextFrame(std::move(callback))); }

Routine AdManager::CallNextFrame(std::function<void()> callback) {
    co_await NextFrame{};
    if (callback) callback();
}

}  // namespace iv
