/*
 * Maps an event's kind to its sound file; kinds without a case, such as Landed or Combo, return
 * nullptr and stay silent.
 */
#include "HexaEvent.h"

const char* HexaEvent::sound() const {
    switch (kind) {
        case HexaEventKind::Moved: return "Sound/move.wav";
        case HexaEventKind::Rotated: return "Sound/rotate_01.wav";
        case HexaEventKind::Stepped: return "Sound/move_01.wav";
        case HexaEventKind::HardDropped: return "Sound/fall.wav";
        case HexaEventKind::Cleared: return "Sound/lineclear.wav";
        default: return nullptr;
    }
}
