#pragma once
// The off-device game service: every native operation does nothing and no player is ever signed
// in, so achievements are only recorded locally and scores are parked.

#include "game/progress/GameServicesBase.hpp"

class EditorGameServices : public GameServicesBase {
public:
    void initializeNative() override;
    void setAchievementNative(const std::string& code) override;
    void addAchievementNative(const std::string& code, int val) override;
    void showAchievementsNative() override;
    void sendScoreNative(int val, const std::string& board) override;
    void showLeaderBoardNative(const std::string& board) override;
    bool isLoggedNative() override;
    void signInNative() override;
    void signOutNative() override;
    std::string getShowNameNative() override;
    std::string getPlayerIDNative() override;
};
