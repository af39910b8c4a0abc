#include "ads/RemoteConfigManager.h"

namespace iv {

void RemoteConfigManager::SetDefault(const std::string& key, const ConfigValue& defaultValue) {
    defaults.emplace(key, defaultValue);
}

}  // namespace iv
