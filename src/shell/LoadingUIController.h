// LoadingUIController: the start-up scene's loading bar. A fixed first fifth, then the rest over
// the loading time of the remote configuration; the end-of-loading event fires once, when the bar
// is full or earlier when the ad layer closes its first-open window.
//
// Where the ad layer is absent, or the remote configuration never completes its fetch, the bar
// still ends: with the scene's loading time, after at most fetchTimeoutSeconds of waiting.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEvent.h"

namespace iv {

class UIImage;

class LoadingUIController : public Component {
public:
    UIEvent<> onEndLoading;
    ComponentRef<UIImage> loadingBarFill;
    float timeLoad = 3;  // seconds of the main part
    std::string loadingTimeKey;
    Tween loadingTween;
    // Real seconds the screen waits for the remote configuration before it goes on without it.
    double fetchTimeoutSeconds = 12;

    // The routine starts with the first frame, once every module of the scene is up (the
    // remote-configuration module may be made after this screen).
    void Start() override;
    bool Ended() const { return ended; }

private:
    Routine Loading();
    // The loading time the remote configuration holds, or `fallback` when it holds none that a
    // bar can take (absent, negative or not a number).
    float RemoteLoadingTime(float fallback) const;
    void SetFill(float amount);
    void EndLoading();
    bool ended = false;
};

}  // namespace iv
