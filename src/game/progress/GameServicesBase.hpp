#pragma once
// The facade of the phone platform's game service (sign-in, achievements, leaderboards): a scene
// component whose first copy becomes the one instance and survives scene loads; a copy placed in a
// later scene destroys its object as it wakes. Every class-wide entry point forwards to one
// overridable native operation of the instance, and does nothing (or answers false or "") while
// there is none. The instance is held weakly, so it reads as absent once its object is removed.
//
// Put the object at the root of its scene: only roots can survive scene loads.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class GameServicesBase : public fw::Component {
public:
    GameServicesBase() = default;
    GameServicesBase(const GameServicesBase&) = delete;
    GameServicesBase& operator=(const GameServicesBase&) = delete;

    // Creation: becomes the instance unless another object already is one, in which case this
    // object is destroyed.
    void awake() override;
    // First frame: `inicializar`.
    void start() override;

    virtual void initializeNative() = 0;
    virtual void setAchievementNative(const std::string& code) = 0;
    virtual void addAchievementNative(const std::string& code, int val) = 0;
    virtual void showAchievementsNative() = 0;
    virtual void sendScoreNative(int val, const std::string& board) = 0;
    virtual void showLeaderBoardNative(const std::string& board) = 0;
    virtual bool isLoggedNative() = 0;
    virtual void signInNative() = 0;
    virtual void signOutNative() = 0;
    virtual std::string getShowNameNative() = 0;
    virtual std::string getPlayerIDNative() = 0;

    static GameServicesBase* GetInstance() { return instance.get(); }
    static void inicializar();  // initializeNative once per process
    static void initialize();   // initializeNative on every call
    static void setAchievement(const std::string& code);
    static void addAchievement(const std::string& code, int val);
    static void showAchievements();
    // Signed out: parks the best score offered under "pendingBestScore" and saves the store.
    static void sendScore(int val, const std::string& board);
    static void showLeaderBoard(const std::string& board);
    static bool isLoggedGames();
    static void signInGames();
    static void signOutGames();
    static std::string getShowName();
    static std::string getPlayerID();

    // Forgets the instance and the initialisation (tests).
    static void reset();

    static inline fw::Ref<GameServicesBase> instance;
    static inline bool initialized = false;
};
