/*
 * Maps a reported event to the sound file to play: the kind picks a path directly, except that a
 * caught item goes through a lookup by its type, and null means silence.
 */
#include "BrickEvent.h"

namespace {

const char* itemSound(int type) {
    // Indexed by type - 1; types 7 and 8 share one sound, so the entry appears twice to keep type
    // 9 at index 8.
    static const char* const kSounds[] = {
        "Sound/brick_item_bullet.wav",     "Sound/brick_item_magnetic.wav", "Sound/brick_item_bigplate.wav",
        "Sound/brick_item_smallplate.wav", "Sound/brick_item_life.wav",     "Sound/brick_item_die.wav",
        "Sound/brick_item_ballplus.wav",   "Sound/brick_item_ballplus.wav", "Sound/brick_item_bigball.wav",
    };
    if (type >= 1 && type <= 9) return kSounds[type - 1];
    if (type >= 10 && type <= 16) return "Sound/brick_coin.wav";
    return nullptr;
}

}  // namespace

const char* BrickEvent::sound() const {
    switch (kind) {
        case BrickEventKind::WallBounce: return "Sound/brick_wall.wav";
        case BrickEventKind::BallLost: return "Sound/brick_die.wav";
        case BrickEventKind::PaddleBounce: return "Sound/brick_bar.wav";
        case BrickEventKind::MagneticCatch: return "Sound/brick_magnetic.wav";
        case BrickEventKind::BrickContact: return "Sound/brick_tick.wav";
        case BrickEventKind::BulletBreak: return "Sound/brick_tick.wav";
        case BrickEventKind::Volley: return "Sound/brick_bullet.wav";
        case BrickEventKind::ItemCaught: return itemSound(value);
        // A kind with no case here is silent.
        default: return nullptr;
    }
}
