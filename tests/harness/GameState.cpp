/*
 * Clears four process-wide stores through their own reset calls, so what one test leaves there
 * does not reach the next.
 */
#include "GameState.h"

#include "GameStatus.h"
#include "KaUtil.h"
#include "RatingCallbacks.h"
#include "SaveFailureNotice.h"

namespace harness {

void resetGameState() {
    GameStatus::getInstance()->reset();
    KaUtil::getInstance()->resetTouchGate();
    RatingCallbacks::instance().withdrawAll();
    SaveFailureNotice::reset();
}

}  // namespace harness
