/*
 * Gives each board event the sound file that the screen plays before acting on it.
 */
#include "TenTenEvent.h"

std::string TenTenEvent::sound() const {
    switch (kind) {
        case TenTenEventKind::TrayDealt: return "Sound/upblock.wav";
        case TenTenEventKind::Picked: return "Sound/1010_block_touch.mp3";
        case TenTenEventKind::Returned: return "Sound/1010_block_return.mp3";
        case TenTenEventKind::Fixed: return "Sound/1010_block_drop.mp3";
        // The number picks the file: a value of 3 plays Sound/1010_clear3.mp3.
        case TenTenEventKind::LinesCleared: return "Sound/1010_clear" + std::to_string(value) + ".mp3";
        case TenTenEventKind::GameOver: return "Sound/failed.wav";
        default: return {};
    }
}
