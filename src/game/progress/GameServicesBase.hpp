#pragma once
// The facade of the phone platform's game service (sign-in, achievements, leaderboards). One
// surviving instance; every class-wide entry point forwards to one overridable native operation of
// it, and does nothing (or answers the stated default) while there is no instance.
//
// Meant to become a persistent scene component: `Awake` and `Start` are its creation and
// first-frame calls. Until then the owner calls them and destroys an object whose `Awake` answers
// false (a second copy).

#include <string>

class GameServicesBase {
public:
    GameServicesBase() = default;
    GameServicesBase(const GameServicesBase&) = delete;
    GameServicesBase& operator=(const GameServicesBase&) = delete;
    virtual ~GameServicesBase();

    // Becomes the instance unless another object already is; false means "destroy this copy".
    virtual bool Awake();
    virtual void Start();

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

    static GameServicesBase* GetInstance() { return instance; }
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

    static inline GameServicesBase* instance = nullptr;  // cleared when that object is destroyed
    static inline bool initialized = false;
};
