// Sign-in of tests: authentications wait until the test completes them with a user.
#pragma once

#include <vector>

#include "platform/services/MainThreadQueue.h"
#include "platform/services/SignIn.h"

namespace iv {

class FakeSignIn : public SignIn {
public:
    explicit FakeSignIn(MainThreadQueue& queue) : queue(queue) {}
    void Authenticate(std::function<void(bool)> onResult) override {
        ++authenticateCalls;
        waiting.push_back(std::move(onResult));
    }
    bool IsAuthenticated() const override { return authenticated; }
    std::string LocalUserId() const override { return userId; }
    std::string LocalUserName() const override { return userName; }

    // Answers every waiting authentication; the user is set at once, the callbacks run in a
    // later frame.
    void Complete(bool success, const std::string& id = {}, const std::string& name = {}) {
        authenticated = success;
        userId = success ? id : std::string();
        userName = success ? name : std::string();
        for (auto& w : waiting)
            if (w) queue.Post([w, success] { w(success); });
        waiting.clear();
    }
    size_t PendingCount() const { return waiting.size(); }
    int authenticateCalls = 0;

private:
    MainThreadQueue& queue;
    std::vector<std::function<void(bool)>> waiting;
    bool authenticated = false;
    std::string userId;
    std::string userName;
};

}  // namespace iv
