#pragma once
// Game-controller input as key names: the buttons and the left stick of every controller become
// presses and releases of "pad_..." names for the engine's key dispatcher, like keys.
//
// - Buttons: "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup",
//   "dpdown", "dpleft", "dpright" (SDL's button names) arrive as "pad_a", "pad_dpleft", ...
// - The left stick plays as the d-pad: an axis presses its direction past half deflection and
//   releases it below 30 %, one direction per axis at a time.
// - The triggers are buttons too, "pad_lefttrigger" and "pad_righttrigger": pressed past half
//   their travel, released below 30 %.
// - A name held by several sources (the d-pad and the stick, two controllers) goes down with the
//   first and up with the last, so the game sees one press and one release.
// - No auto-repeat: the game repeats held commands itself.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace desktop {

class PadInput {
public:
    // Where presses and releases go (the host: the engine's key dispatcher).
    using Sink = std::function<void(const std::string& key, bool down)>;

    static constexpr float kPressDeflection = 0.5f;
    static constexpr float kReleaseDeflection = 0.3f;

    explicit PadInput(Sink sink) : sink_(std::move(sink)) {}

    // True for the button names above (without "pad_").
    static bool isButtonName(const std::string& button);
    // "a" -> "pad_a".
    static std::string keyFor(const std::string& button);

    // `device` tells controllers apart (SDL's instance id; scripts use their own).
    // Buttons without a key name are ignored.
    void button(int device, const std::string& button, bool down);
    // The left stick's horizontal (`vertical` false) or vertical axis, -1 (left, up) to 1.
    void stick(int device, bool vertical, float deflection);
    // A trigger's travel, 0 (at rest) to 1 (fully pressed).
    void trigger(int device, bool right, float travel);
    // A controller went away: whatever it held comes up.
    void releaseDevice(int device);
    // The focus went: everything held comes up. A stick still pushed stays pushed for the
    // hysteresis (it presses again only after coming back to the middle).
    void releaseAll();

private:
    using Source = std::pair<int, std::string>;  // device, button or axis
    void hold(const std::string& key, const Source& source);
    void letGo(const std::string& key, const Source& source);

    Sink sink_;
    std::map<std::string, std::set<Source>> holders_;     // held key -> what holds it
    std::map<std::pair<int, bool>, int> stickDirection_;  // (device, vertical) -> -1, 0, 1
    std::set<std::pair<int, bool>> triggersDown_;         // (device, right)
};

}  // namespace desktop
