#pragma once
// How fast a level plays on the screen, chosen by the player: fast-forward, normal or slow motion.
// The speed is how many simulation frames each shown frame runs, each a whole frame of the frame's
// own step, never a larger or smaller time scale: the trains advance by the frame step inside each
// physics step while the lights' and fuses' timers count game time, so a time scale would change
// the one against the other, and with it the puzzle. Run frame by frame, the level meets the same
// frames at every speed.

class PlaySpeed {
public:
    enum Mode { Normal, Fast, Slow };

    Mode mode = Normal;

    // Fast-forward and slow motion each toggle between themselves and normal speed.
    void toggle(Mode m) { mode = mode == m ? Normal : m; }

    // The simulation frames the next shown frame runs: two at fast-forward, one at normal speed,
    // and at slow motion one on every second shown frame, none between.
    int framesForShownFrame();

private:
    long slowShownFrames_ = 0;
};
