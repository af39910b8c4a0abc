// AppModule: application-wide state outside the profile: connectivity, sign-in state, the step log
// and the client log line.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class AppModule : public IronvaleOnline {
public:
    const std::string authorizationServer;  // no server is contacted
    std::string logServerAuthorizationState;
    std::string logPlatformAuthorizationState;
    std::string logStepInfo;
    bool firstRunFlag = false;
    bool hasPermanentConnection2PlayersMenu = false;
    bool internetAvailable = false;
    bool offlineAuthorization = false;
    std::string message;  // template of the message box

    // The line the last SaveLog built, and how many client log records were prepared.
    std::string lastClientLogLine;
    int preparedClientLogs = 0;

    void Awake() override;
    void OnEnable() override;
    // Bound to the end of the loading screen.
    void LoadMainScene();
    void GetInternetStatus();
    void SaveLog(const std::string& eventType);
    std::string ClientLogLine() const;

private:
    Routine InternetCheck();
    bool enabledOnce = false;
};

}  // namespace iv
