/*
 * Supplies empty native operations, so calls that the base class forwards here end without effect.
 */
#include "game/progress/EditorGameServices.hpp"

void EditorGameServices::initializeNative() {}
void EditorGameServices::setAchievementNative(const std::string&) {}
void EditorGameServices::addAchievementNative(const std::string&, int) {}
void EditorGameServices::showAchievementsNative() {}
void EditorGameServices::sendScoreNative(int, const std::string&) {}
void EditorGameServices::showLeaderBoardNative(const std::string&) {}
// This answer steers the base class: with false, `sendScore` takes its parking branch and never
// reaches `sendScoreNative`.
bool EditorGameServices::isLoggedNative() {
    return false;
}
void EditorGameServices::signInNative() {}
void EditorGameServices::signOutNative() {}
std::string EditorGameServices::getShowNameNative() {
    return "";
}
std::string EditorGameServices::getPlayerIDNative() {
    return "";
}
