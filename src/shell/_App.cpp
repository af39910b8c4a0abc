/*
 * Does the app's start-up once, checks the connection with a ping in a coroutine, and builds the
 * client log line that SaveLog keeps and copies into a record. The ping's result stays in
 * internetAvailable, which later log lines report.
 */
#include "shell/_App.h"

#include <sstream>

#include "battle/ClassicGame.h"
#include "platform/services/Services.h"
#include "shell/Message.h"
#include "shell/PlatformInfo.h"
#include "shell/_UserProfile.h"

namespace iv {

void _App::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    engine().sleepTimeout = -1;  // never sleep
    firstRunFlag = true;
    GetInternetStatus();
}

void _App::LoadMainScene() { engine().LoadScene("1_Menu"); }

void _App::GetInternetStatus() {
    // The coroutine is started only while the object is active in the scene.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(InternetCheck());
}

Routine _App::InternetCheck() {
    auto* services = engine().GetSystem<Services>();
    // Without services the flag keeps its earlier value.
    if (!services) co_return;
    std::shared_ptr<const PingRequest> ping = services->connectivity().StartPing();
    while (!ping->isDone) co_await WaitSeconds(0.05);
    // Only a time above zero counts as online: 40 gives true, 0 gives false.
    internetAvailable = ping->timeMs > 0;
}

std::string _App::ClientLogLine() const {
    std::ostringstream line;
    const _UserProfile* profile = sUserProfile.Get();
    line << "build: " << PlatformInfo::VersionText(engine()) << "; Uptime: " << engine().time().realtimeSinceStartup
         << "; AuthorizationS: " << logServerAuthorizationState << "; AuthorizationP: " << logPlatformAuthorizationState
         << "; Nick: " << (profile ? profile->playerNick : "") << "; Internet: " << (internetAvailable ? "True" : "False")
         << "; Score: " << ClassicGame::playerScoreAtThisLevel << "; Info: " << logStepInfo;
    return line.str();
}

void _App::SaveLog(const std::string& eventType) {
    lastClientLogLine = ClientLogLine();
    // In the desktop editor the line is kept, but no record is made or counted.
    if (PlatformInfo::IsDesktopEditor(engine())) return;
    Message m;
    m.requestType = "ClientLog";
    m.playerID = sUserProfile ? sUserProfile->playerID : "";
    m.eventType = eventType;
    m.eventMessage = lastClientLogLine;
    ++preparedClientLogs;  // no transport: the record ends here
}

}  // namespace iv
