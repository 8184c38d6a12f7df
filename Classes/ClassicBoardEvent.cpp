/*
 * Picks a sound by the event's kind alone; value and cellIds have no influence.
 */
#include "ClassicBoardEvent.h"

const char* ClassicBoardEvent::sound() const {
    switch (kind) {
        case ClassicBoardEventKind::Moved: return "Sound/move.wav";
        case ClassicBoardEventKind::Rotated: return "Sound/rotate_01.wav";
        case ClassicBoardEventKind::Stepped: return "Sound/move_01.wav";
        case ClassicBoardEventKind::HardDropped: return "Sound/fall.wav";
        case ClassicBoardEventKind::LineCleared: return "Sound/lineclear.wav";
        case ClassicBoardEventKind::Combo: return "Sound/comboclear.wav";
        case ClassicBoardEventKind::RowsRose: return "Sound/upblock.wav";
        // Kinds such as Landed and GameOver are silent, so test for nullptr before building a
        // std::string from the result.
        default: return nullptr;
    }
}
