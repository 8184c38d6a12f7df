#pragma once
// The game's process-wide state (GameStatus, the touch gate, pending rating call-backs, the
// save-failure notice) put back as a fresh process has it. Every harness does it at boot; a
// fixture without a harness, or one that starts over within a test, calls it itself.
namespace harness {

void resetGameState();

}  // namespace harness
