/*
 * Turns the play mode into a frame count; call once per shown frame, since Slow counts calls.
 */
#include "game/level/PlaySpeed.hpp"

int PlaySpeed::framesForShownFrame() {
    switch (mode) {
        case Fast:
            return 2;
        case Slow:
            return ++slowShownFrames_ % 2 == 0 ? 1 : 0;
        case Normal:
            break;
    }
    return 1;
}
