#pragma once
// What the host asks of the page around the canvas (shell.html and its script).
#include <cstdint>
#include <optional>
#include <string>

namespace web {

// The page address's choices, the desktop's command line in the browser's form:
// ?start=classic&seed=7&lang=ko&frames=manual&promo=https://...
struct PageOptions {
    std::string start = "intro";  // an unknown or unbuilt name: the intro (with a log line)
    std::optional<std::uint32_t> seed;
    std::string language;         // "en" or "ko": ?lang=, else the browser's first language
    std::string promotionServer;  // empty: no promotion request (the default)
    bool manualFrames = false;    // frames only through Module.tessel.step (tests)
};
PageOptions readPageOptions();

// Replaces the loading panel with the message that this browser gives no WebGL.
void showNoWebGl();
// Hides the loading panel; the page's first frame is on the canvas.
void markFirstFrame();
// While the game wants typed text (a name), a hidden text field of the page has the focus: the
// browser's input methods (Korean) and on-screen keyboards type into it, and what it receives
// goes to the game as typed text. Off: the field lets the focus go.
void wantText(bool wanted);

// Opens an http or https address in a new tab; false for any other address or a blocked pop-up.
bool openInNewTab(const std::string& address);

// Saved data: `directory` of the emscripten file system kept in IndexedDB. Mounting starts
// reading it back; savedDataReady() is true once that is done (or storage was refused: the game
// then runs with nothing saved, and the first save is told to have failed). syncSavedData()
// writes what changed since the last write, whole files in one IndexedDB transaction: after a
// closed tab every saved file is there as it was last written, or as before, never part of it.
void mountSavedData(const std::string& directory);
bool savedDataReady();
void syncSavedData();

}  // namespace web
