#pragma once
// Asks the platform's social user service to sign the local player in at the first frame, and logs
// the answer. The game plays the same either way.

#include "engine/core/Component.hpp"

#include <memory>

namespace fw {
class SocialService;
}

class SocialLogin : public fw::Component {
public:
    SocialLogin();
    ~SocialLogin() override;

    void start() override;
    virtual void ProcessAuthentication(bool success);

    // The service asked; the desktop one by default (it answers "not signed in").
    void setService(std::shared_ptr<fw::SocialService> service) { service_ = std::move(service); }

private:
    std::shared_ptr<fw::SocialService> service_;
};
