#include "game/progress/GameServicesBase.hpp"

#include <algorithm>

#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

GameServicesBase::~GameServicesBase() {
    if (instance == this) instance = nullptr;
}

bool GameServicesBase::Awake() {
    if (instance && instance != this) return false;
    instance = this;
    return true;
}

void GameServicesBase::Start() {
    inicializar();
}

void GameServicesBase::inicializar() {
    if (!instance || initialized) return;
    instance->initializeNative();
    initialized = true;
}

void GameServicesBase::initialize() {
    if (instance) instance->initializeNative();
}

void GameServicesBase::setAchievement(const std::string& code) {
    if (instance) instance->setAchievementNative(code);
}

void GameServicesBase::addAchievement(const std::string& code, int val) {
    if (instance) instance->addAchievementNative(code, val);
}

void GameServicesBase::showAchievements() {
    if (instance) instance->showAchievementsNative();
}

void GameServicesBase::sendScore(int val, const std::string& board) {
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    int pending = store.getInt("pendingBestScore", 0);
    if (!isLoggedGames()) {
        store.setInt("pendingBestScore", std::max(pending, val));
        store.flush();
        return;
    }
    instance->sendScoreNative(val, board);
}

void GameServicesBase::showLeaderBoard(const std::string& board) {
    if (instance) instance->showLeaderBoardNative(board);
}

bool GameServicesBase::isLoggedGames() {
    return instance && instance->isLoggedNative();
}

void GameServicesBase::signInGames() {
    if (instance) instance->signInNative();
}

void GameServicesBase::signOutGames() {
    if (instance) instance->signOutNative();
}

std::string GameServicesBase::getShowName() {
    return instance ? instance->getShowNameNative() : "";
}

std::string GameServicesBase::getPlayerID() {
    return instance ? instance->getPlayerIDNative() : "";
}

void GameServicesBase::reset() {
    instance = nullptr;
    initialized = false;
}
