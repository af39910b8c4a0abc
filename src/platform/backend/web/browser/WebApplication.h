// The application facts of the browser build: its files live in the page's lasting storage, web
// addresses open in a new tab (only after the address check), and there is no quitting a page.
#pragma once

#include "platform/services/Application.h"

namespace iv {

class WebApplication : public Application {
public:
    explicit WebApplication(std::string dataFolder) : folder(std::move(dataFolder)) {}

    PlatformKind Platform() const override { return PlatformKind::DesktopPlayer; }
    std::string VersionText() const override { return IRONVALE_VERSION; }
    std::string DataFolder() const override { return folder; }
    bool OpenURL(const std::string& url) override;
    // The page's `<meta name="ironvale-store-page" content="https://...">`: set by whoever hosts
    // the game; empty when the host names none (then RATE is not shown).
    std::string StorePage() const override;
    // A page cannot close itself: QUIT is not shown, and a call stays where it is.
    void Quit() override {}
    bool CanQuit() const override { return false; }
    bool HasCommandLine() const override { return false; }
    bool QuitRequested() const override { return false; }

private:
    std::string folder;
};

}  // namespace iv
