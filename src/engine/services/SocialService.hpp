#pragma once
// The platform's social user service: signs the local player in and names them. Phones bring their
// own; the desktop build has none, and its stand-in answers at once that nobody is signed in.

#include <functional>
#include <string>

namespace fw {

class SocialService {
public:
    virtual ~SocialService() = default;
    // Asks for the local user to be signed in; `done` hears whether it worked (perhaps later).
    virtual void authenticate(std::function<void(bool)> done) = 0;
    // The signed-in user's identifier; "" when nobody is signed in.
    virtual std::string localUserId() const = 0;
};

class OfflineSocialService : public SocialService {
public:
    void authenticate(std::function<void(bool)> done) override { done(false); }
    std::string localUserId() const override { return {}; }
};

}  // namespace fw
