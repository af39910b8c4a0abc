/*
 * Sets up what the whole application needs: it registers itself as a module, offers the menu
 * scene's loading as a named action, keeps the device awake and starts a connectivity check. The
 * check is a coroutine that leaves its result in internetAvailable, and the client log line
 * reports that value beside the sign-in states, nickname and score.
 */
#include "game/AppModule.h"

#include <sstream>

#include "game/GameSession.h"
#include "game/Message.h"
#include "game/PlatformInfo.h"
#include "game/UserProfileModule.h"
#include "platform/services/Services.h"

namespace iv {

void AppModule::Awake() {
    IronvaleOnline::Awake();
    Modules::Register(&Modules::app, *this);
    Bind("LoadMainScene", [this] { LoadMainScene(); });
}

void AppModule::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    engine().sleepTimeout = -1;  // never sleep
    firstRunFlag = true;
    GetInternetStatus();
}

void AppModule::LoadMainScene() { engine().LoadScene("1_Menu"); }

void AppModule::GetInternetStatus() {
    // An inactive object starts no check, and internetAvailable keeps its last value.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(InternetCheck());
}

Routine AppModule::InternetCheck() {
    auto* services = engine().GetSystem<Services>();
    if (!services) co_return;
    // The coroutine holds its own share of the request, which keeps it valid across the waits
    // below.
    std::shared_ptr<const PingRequest> ping = services->connectivity().StartPing();
    // Asked every second until signed in: a check that can never end would wait for ever, one
    // more each second.
    if (ping->neverAnswered) co_return;
    while (!ping->isDone) co_await WaitSeconds(0.05);
    // A finished ping with a time of zero or less counts as no connection.
    internetAvailable = ping->timeMs > 0;
}

std::string AppModule::ClientLogLine() const {
    std::ostringstream line;
    const UserProfileModule* profile = sUserProfile.Get();
    line << "build: " << PlatformInfo::VersionText(engine()) << "; Uptime: " << engine().time().realtimeSinceStartup
         << "; AuthorizationS: " << logServerAuthorizationState << "; AuthorizationP: " << logPlatformAuthorizationState
         << "; Nick: " << (profile ? profile->playerNick : "")
         << "; Internet: " << (internetAvailable ? "True" : "False") << "; Score: " << Battle().playerScoreAtThisLevel
         << "; Info: " << logStepInfo;
    return line.str();
}

void AppModule::SaveLog(const std::string& eventType) {
    // Built before the editor check, so the line is renewed in the editor too, while the record
    // count stays as it was.
    lastClientLogLine = ClientLogLine();
    if (PlatformInfo::IsDesktopEditor(engine())) return;
    Message m;
    m.requestType = "ClientLog";
    m.playerID = sUserProfile ? sUserProfile->playerID : "";
    m.eventType = eventType;
    m.eventMessage = lastClientLogLine;
    ++preparedClientLogs;  // no transport: the record ends here
}

}  // namespace iv
