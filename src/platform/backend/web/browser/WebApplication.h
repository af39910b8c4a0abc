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
    std::string StorePage() const override { return ""; }
    // A page cannot close itself; the game stays where it is.
    void Quit() override {}
    bool QuitRequested() const override { return false; }

private:
    std::string folder;
};

}  // namespace iv
