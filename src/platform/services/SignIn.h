// The phone platform's social sign-in: the local user's id and name, filled by an asynchronous
// authentication that reports a success flag on the main thread in a later frame.
#pragma once

#include <functional>
#include <string>

namespace iv {

class SignIn {
public:
    virtual ~SignIn() = default;
    virtual void Authenticate(std::function<void(bool success)> onResult) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string LocalUserId() const = 0;
    virtual std::string LocalUserName() const = 0;
};

}  // namespace iv
