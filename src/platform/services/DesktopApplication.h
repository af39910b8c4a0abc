// The application facts of the desktop build. Web addresses go to the system browser only in a
// windowed run, and only after they pass the address check; headless runs record them.
#pragma once

#include <vector>

#include "platform/services/Application.h"

namespace iv {

class DesktopApplication : public Application {
public:
    DesktopApplication(PlatformKind kind, std::string dataFolder, bool windowed, std::string storePage = "");

    PlatformKind Platform() const override { return kind; }
    std::string VersionText() const override;
    std::string DataFolder() const override { return folder; }
    bool OpenURL(const std::string& url) override;
    std::string StorePage() const override { return storePage; }
    void Quit() override { quit = true; }
    bool QuitRequested() const override { return quit; }

    const std::vector<std::string>& openedUrls() const { return opened; }

private:
    PlatformKind kind;
    std::string folder;
    bool windowed;
    std::string storePage;
    bool quit = false;
    std::vector<std::string> opened;
};

}  // namespace iv
