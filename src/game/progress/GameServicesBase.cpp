/*
 * Routes the class-wide game-service calls to the native operations of a single surviving
 * instance. Waking claims that role, the first frame initialises the service once, and later calls
 * test the weak reference before forwarding. Scores depend on sign-in as well: without it they go
 * to the engine's preference store.
 */
#include "game/progress/GameServicesBase.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

void GameServicesBase::awake() {
    // Comparing the objects lets the instance's own object pass if it wakes again; only a copy on
    // another object is destroyed.
    if (instance && &instance->gameObject() != &gameObject()) {
        gameObject().destroy();
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void GameServicesBase::start() {
    inicializar();
}

void GameServicesBase::inicializar() {
    // With no instance the flag stays false, so a later call can still initialise.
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
        // Keeps the larger value: with 40 parked, a score of 25 leaves 40 and one of 55 replaces
        // it.
        store.setInt("pendingBestScore", std::max(pending, val));
        store.flush();
        return;
    }
    // No null test is needed, because `isLoggedGames` is true only when an instance exists.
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
    instance.reset();
    initialized = false;
}
