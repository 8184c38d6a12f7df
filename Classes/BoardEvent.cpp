/*
 * Maps event kinds to sound paths; kinds without a case, such as Spawned or Landed, give nullptr,
 * so the caller must test the result before playing it.
 */
#include "BoardEvent.h"

const char* BoardEvent::sound() const {
    switch (kind) {
        case BoardEventKind::Moved: return "Sound/move.wav";
        case BoardEventKind::Rotated: return "Sound/rotate_01.wav";
        case BoardEventKind::Stepped: return "Sound/move_01.wav";
        case BoardEventKind::HardDropped: return "Sound/fall.wav";
        case BoardEventKind::LineCleared: return "Sound/lineclear.wav";
        case BoardEventKind::Combo: return "Sound/comboclear.wav";
        case BoardEventKind::RowsRose: return "Sound/upblock.wav";
        default: return nullptr;
    }
}
