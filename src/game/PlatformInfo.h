// PlatformInfo: null-safe reads of the running platform for the shell modules.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace iv {

class PlatformInfo {
public:
    static bool IsDesktopEditor(const Engine& engine);
    static bool IsAndroid(const Engine& engine);
    static bool IsIPhone(const Engine& engine);
    static std::string PlatformText(const Engine& engine);
    static std::string VersionText(const Engine& engine);
};

}  // namespace iv
