// The desktop has no social sign-in: every authentication fails, in a later frame like a real one.
#pragma once

#include "platform/services/MainThreadQueue.h"
#include "platform/services/SignIn.h"

namespace iv {

class DesktopSignIn : public SignIn {
public:
    explicit DesktopSignIn(MainThreadQueue& queue) : queue(queue) {}
    void Authenticate(std::function<void(bool)> onResult) override {
        if (onResult) queue.Post([onResult] { onResult(false); });
    }
    bool IsAuthenticated() const override { return false; }
    std::string LocalUserId() const override { return {}; }
    std::string LocalUserName() const override { return {}; }

private:
    MainThreadQueue& queue;
};

}  // namespace iv
