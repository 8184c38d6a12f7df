#pragma once
// Tells the player, once per run, that records or settings could not be saved (a full disk, a
// read-only data directory): a localized panel ("save_failed.png") near the top of the screen
// that fades in, stays kShowSeconds and fades out. Nothing else changes: the game goes on, and
// the records of the run stay in play as if saved (the log carries the details).
//
// install() hooks FileUtils' write failures, so every failed atomic write (the records file, the
// settings store) reports here. When a failure comes while no screen can hold the panel (a scene
// change runs), the panel waits for the next screen. GL thread only.

class SaveFailureNotice {
public:
    static constexpr int kTag = 9980;  // in the screen's design frame, above everything
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kCentreX = 320, kCentreY = 850;  // design units
    static constexpr const char* kImage = "save_failed.png";

    static void install();
    // A save failed: shows the panel unless it was shown (or is waiting) already in this run.
    static void report();
    // Whether report() has been called in this run.
    static bool reported();
    // A new run (tests).
    static void reset();

private:
    static bool tryShow();
};
