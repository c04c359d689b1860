/*
 * Signs in through the service held when start runs; a thrown std::exception counts as a refusal,
 * and ProcessAuthentication only logs the result.
 */
#include "game/startup/SocialLogin.hpp"

#include "engine/core/Engine.hpp"
#include "engine/services/SocialService.hpp"

SocialLogin::SocialLogin() : service_(std::make_shared<fw::OfflineSocialService>()) {}

SocialLogin::~SocialLogin() = default;

void SocialLogin::start() {
    try {
        // The callback captures a bare `this`, so the component must outlive the pending answer.
        service_->authenticate([this](bool success) { ProcessAuthentication(success); });
    } catch (const std::exception&) {
        ProcessAuthentication(false);
    }
}

void SocialLogin::ProcessAuthentication(bool success) {
    engine().log().info(std::string("Login process ") + (success ? "True" : "False"));
    if (success) engine().log().info("social id " + service_->localUserId());
}
