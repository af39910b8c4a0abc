// LoadingUIController: the start-up scene's loading bar. A fixed first fifth, then the rest over
// the loading time of the remote configuration; the end-of-loading event fires once, when the bar
// is full or earlier when the ad layer closes its first-open window.
//
// The screen waits for the remote configuration's fetch at most fetchTimeoutSeconds, then takes
// the loading time the client holds: this fetch's, or one activated in an earlier run (the
// client keeps them), or the scene's own. The module's fetch takes some seven seconds, so in
// practice a change of the remote value shows from the next start, and no start waits on the
// network. Without the ad layer the bar ends all the same.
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
    // Real seconds the screen waits for the remote configuration's fetch after the first fifth.
    double fetchTimeoutSeconds = 2;
    // The longest loading time taken from the remote configuration.
    static constexpr double kMaxLoadingSeconds = 30;

    // The routine starts with the first frame, once every module of the scene is up (the
    // remote-configuration module may be made after this screen).
    void Start() override;
    bool Ended() const { return ended; }

private:
    Routine Loading();
    // The loading time the remote-configuration client holds, or `fallback` when it holds none
    // that a bar can take (absent, or not from 0 to kMaxLoadingSeconds); a value out of range is
    // told in one line and dropped from the client.
    float RemoteLoadingTime(float fallback) const;
    void SetFill(float amount);
    void EndLoading();
    bool ended = false;
};

}  // namespace iv
