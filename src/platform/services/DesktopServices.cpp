// Desktop composition of the services.
#include "platform/services/DesktopServices.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFiles.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopApplication.h"
#include "platform/services/DesktopSignIn.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/IcmpConnectivity.h"
#include "platform/services/IcmpEcho.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/PadRumbleVibrator.h"
#include "platform/services/Services.h"

namespace iv {

namespace {
std::optional<HouseAdSettings> ChooseAdSettings(const std::string& adsFile, const std::string& folder,
                                                std::string& error) {
    if (!adsFile.empty()) return HouseAdSettings::Load(adsFile, error);
    std::string local = folder + "/" + HouseAdSettings::kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(local, ec)) return HouseAdSettings{};
    std::string why;
    if (auto s = HouseAdSettings::Load(local, why)) return s;
    // A damaged file of the player's own is reported and left alone; the game goes on.
    logging::Writef(LogLevel::Warn, "%s; using the built-in house-ad settings", why.c_str());
    return HouseAdSettings{};
}
}  // namespace

Services* DesktopServices::Install(Engine& engine, const DesktopServiceOptions& options, std::string& error) {
    unsigned int address = 0;
    if (!options.pingHost.empty() && !IcmpEcho::ParseAddress(options.pingHost, address)) {
        error = "ping host \"" + options.pingHost + "\" must be an IPv4 address such as 127.0.0.1";
        return nullptr;
    }
    auto folder = DataFolder::Resolve(options.dataDir, error);
    if (!folder) return nullptr;
    // Before anything in the folder is read or written, the log file included: a second game
    // on the folder would start it afresh over the first one's.
    auto lock = DataFolderLock::Take(*folder, error);
    if (!lock) return nullptr;
    engine.AddSystem(std::move(lock));
    // The game's log lines, as desktop games keep them: beside the saved data.
    std::string logError;
    if (!logging::OpenFile(*folder + "/ironvale.log", logError))
        LogWarn(logError + "; the log goes to the console only");
    auto adSettings = ChooseAdSettings(options.adsFile, *folder, error);
    if (!adSettings) return nullptr;
    // A file named on the command line is read now, so a wrong name or a broken file is refused
    // at start rather than found at the first fetch, whenever that comes.
    if (!options.remoteConfigFile.empty()) {
        auto text = ReadTextFile(options.remoteConfigFile);
        std::string why;
        if (!text) {
            error = "remote configuration " + options.remoteConfigFile + " cannot be read";
            return nullptr;
        }
        if (!LocalRemoteConfig::ParseValues(*text, why)) {
            error = "remote configuration " + options.remoteConfigFile + ": " + why;
            return nullptr;
        }
    }

    auto& services = engine.AddSystem(std::make_unique<Services>(engine));
    MainThreadQueue& queue = services.queue();
    Services::Set set;
    auto app =
        std::make_unique<DesktopApplication>(options.dev ? PlatformKind::DesktopEditor : PlatformKind::DesktopPlayer,
                                             *folder, options.windowed, options.storePage);
    set.ads = std::make_unique<HouseAdNetwork>(engine, queue, *app, std::move(*adSettings));
    set.application = std::move(app);
    set.remoteConfig = std::make_unique<LocalRemoteConfig>(queue, engine.time(), *folder, options.remoteConfigFile);
    set.signIn = std::make_unique<DesktopSignIn>(queue);
    set.vibrator = std::make_unique<PadRumbleVibrator>();
    set.connectivity = std::make_unique<IcmpConnectivity>(queue, options.pingHost);
    services.Install(std::move(set));
    return &services;
}

}  // namespace iv
