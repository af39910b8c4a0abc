/*
 * Adds one Services system to the engine, fills a set with the browser's implementations and hands
 * that set over in a single Install call at the end, so the returned reference is to services
 * already installed.
 */
#include "platform/backend/web/browser/WebServices.h"

#include "platform/backend/web/browser/WebApplication.h"
#include "platform/backend/web/browser/WebConnectivity.h"
#include "platform/backend/web/browser/WebVibrator.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopSignIn.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/Services.h"

namespace iv {

Services& WebServices::Install(Engine& engine, const std::string& folder) {
    auto& services = engine.AddSystem(std::make_unique<Services>(engine));
    MainThreadQueue& queue = services.queue();
    Services::Set set;
    auto app = std::make_unique<WebApplication>(folder);
    // The page's house ads open no address of their own: the game's site is wherever the page is.
    HouseAdSettings ads;
    ads.clickUrl.clear();
    // The ad network takes *app, so it is built before the next line moves `app` away and leaves
    // it null. The move passes on ownership only: the application object keeps its address.
    set.ads = std::make_unique<HouseAdNetwork>(engine, queue, *app, ads);
    set.application = std::move(app);
    set.remoteConfig = std::make_unique<LocalRemoteConfig>(queue, engine.time(), folder, "");
    set.signIn = std::make_unique<DesktopSignIn>(queue);
    set.vibrator = std::make_unique<WebVibrator>();
    set.connectivity = std::make_unique<WebConnectivity>();
    services.Install(std::move(set));
    return services;
}

}  // namespace iv
