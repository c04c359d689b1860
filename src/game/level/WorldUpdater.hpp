#pragma once
// The level runtime controller. Exactly one level is played at a time, and its level-wide state lives
// in class-wide fields here, read and written directly by the trains, the switch, the in-level
// screens and the interactive pieces; the set-up of each level resets them, so nothing carries over
// from one level to the next.

#include "engine/core/Component.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {
class Time;
}

class WorldUpdater : public fw::Component {
public:
    // --- shared level state (class-wide) ---
    static inline std::int32_t state = 0;             // 0 waiting for the start, 1 running, 2 paused
    static inline bool finished = false;              // won or lost; stays until the next set-up
    static inline float start_time = 0;               // real seconds of the set-up, then of the start of play
    static inline std::int32_t num_clicks = 0;        // taps accepted so far
    static inline std::int32_t num_clicks_final = 0;  // num_clicks frozen when the level is won
    static inline std::int32_t num_tnt_restantes = 0;  // sticks of dynamite left
    static inline float time_last_bomb = 0;            // real seconds when the last stick was lit
    static inline float gold_earned = 0;
    static inline std::array<std::int32_t, 4> passengers_earned{};  // by colour - 1
    static inline std::int32_t num_trenes_equibocados = 0;          // trains stopped at a wrong colour
    static inline std::int32_t num_trenes_descarrilados = 0;        // locomotives derailed
    static inline std::string error_cause;   // locale key of the loss reason; "" = none
    static inline bool is_tutorial = false;  // the level's tutorial text is still to be shown
    static inline float sizeFactor = 1;      // multiplies every in-level font size; never changed

    // Puts every shared field back to its set-up value: `numTNT` sticks of dynamite, a tutorial
    // text to show or not, and the real time of the set-up.
    static void resetSharedState(std::int32_t numTNT, bool hasTutorial, float now);

    // Records the reason the level is lost, unless one is recorded already: the first cause wins.
    static void setErrorCause(std::string_view e);

    // The guard the bank and the switch and light tap areas apply: a tap counts only while game time
    // runs, the level has been started, and more than 0.1 s of real time have passed since
    // `start_time`.
    static bool tapAllowed(const fw::Time& time);

    // Index of a train colour (1 to 4) in the per-colour arrays; -1 for colour 0 or an unknown one.
    static int colorIndex(int color) { return color >= 1 && color <= 4 ? color - 1 : -1; }
};
