// Application facts of tests: any platform kind, and a record of opened addresses and quits.
#pragma once

#include <vector>

#include "platform/services/Application.h"
#include "platform/services/DesktopApplication.h"

namespace iv {

// Answers with whatever the test has put in the public fields and records what the game asks for.
// Quit only counts, so the process runs on and QuitRequested stays true from the first call until
// the test resets quitCalls; canQuit is not consulted there.
class FakeApplication : public Application {
public:
    PlatformKind Platform() const override { return platform; }
    std::string VersionText() const override { return version; }
    std::string DataFolder() const override { return dataFolder; }
    bool OpenURL(const std::string& url) override {
        // The desktop's own address check decides here too, so a refused address returns false and
        // never reaches openedUrls.
        if (!DesktopApplication::IsSafeWebAddress(url)) return false;
        openedUrls.push_back(url);
        return true;
    }
    std::string StorePage() const override { return storePage; }
    void Quit() override { ++quitCalls; }
    bool QuitRequested() const override { return quitCalls > 0; }
    bool CanQuit() const override { return canQuit; }
    bool HasCommandLine() const override { return hasCommandLine; }

    PlatformKind platform = PlatformKind::Android;
    std::string version = "0.0.0-test";
    std::string dataFolder;
    std::string storePage = "https://127.0.0.1/ironvale/store";
    std::vector<std::string> openedUrls;
    int quitCalls = 0;
    bool canQuit = true;
    bool hasCommandLine = true;
};

}  // namespace iv
