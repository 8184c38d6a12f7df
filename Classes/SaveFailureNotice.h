#pragma once
// Tells the player, once per run, that records or settings could not be saved or read, and why:
// a localized panel near the top of the screen that fades in, stays kShowSeconds and fades out.
// Nothing else changes: the game goes on, and the records of the run stay in play as if saved
// (the log carries the details). The panel names the cause that occurred first:
//   "save_failed.png"         the disk is full (or a quota or size limit was reached);
//   "save_failed_locked.png"  the data folder does not accept writes (read-only, no permission,
//                             not a folder);
//   "save_failed_error.png"   any other error of the disk;
//   "read_failed.png"         a saved file could not be read; it is kept as it is.
//
// install() hooks FileUtils' failures, so every failed atomic write and every read a store gave
// up on (the records file, the rankings, the settings store) reports here. When a failure comes
// while no screen can hold the panel (a scene change runs), the panel waits for the next screen.
// GL thread only.
#include <engine/FileUtils.h>

class SaveFailureNotice {
public:
    enum class Cause { NoSpace, Locked, DiskError, Unreadable };
    static Cause causeOf(engine::FileUtils::Failure what, int error);
    static const char* imageFor(Cause cause);
    static constexpr int kTag = 9980;  // in the screen's design frame, above everything
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kCentreX = 320, kCentreY = 850;  // design units

    static void install();
    // A save or read failed: shows the panel unless it was shown (or is waiting) already in
    // this run.
    static void report(Cause cause);
    // Whether report() has been called in this run.
    static bool reported();
    // A new run (tests).
    static void reset();

private:
    static bool tryShow();
    static Cause cause_;
};
