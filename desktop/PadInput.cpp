/*
 * Keeps a set of holders for each key name, so that several controls can share one key. button,
 * stick and trigger turn their input into a key and a source (device and control) and hand both to
 * hold or letGo, which call the sink for the first holder and after the last. The stick directions
 * and pulled triggers are remembered apart from the holders, so releaseAll can empty the holders
 * and leave the hysteresis as it was.
 */
#include "PadInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace desktop {
namespace {

constexpr std::array<const char*, 14> kButtons = {
    "a",    "b",      "x",      "y",       "back",        "start",       "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "lefttrigger", "righttrigger"};

// These are the d-pad's own key names, so the stick and the d-pad meet in the same entry of
// holders_.
std::string stickKey(bool vertical, int direction) {
    if (vertical) return direction < 0 ? "pad_dpup" : "pad_dpdown";
    return direction < 0 ? "pad_dpleft" : "pad_dpright";
}

}  // namespace

bool PadInput::isButtonName(const std::string& button) {
    return std::find(kButtons.begin(), kButtons.end(), button) != kButtons.end();
}

std::string PadInput::keyFor(const std::string& button) { return "pad_" + button; }

void PadInput::button(int device, const std::string& button, bool down) {
    if (!isButtonName(button)) return;
    if (down)
        hold(keyFor(button), {device, button});
    else
        letGo(keyFor(button), {device, button});
}

void PadInput::stick(int device, bool vertical, float deflection) {
    int& direction = stickDirection_[{device, vertical}];
    const Source source{device, vertical ? "lefty" : "leftx"};
    // The product is positive while the stick stays on the held side. With left held (-1), a
    // deflection of -0.4 gives 0.4 and keeps the key; 0.8 gives -0.8, which releases left and then
    // presses right below.
    if (direction != 0 && deflection * static_cast<float>(direction) < kReleaseDeflection) {
        letGo(stickKey(vertical, direction), source);
        direction = 0;
    }
    // Straight from one side to the other: released above, pressed here.
    if (direction == 0 && std::abs(deflection) >= kPressDeflection) {
        direction = deflection < 0 ? -1 : 1;
        hold(stickKey(vertical, direction), source);
    }
}

void PadInput::trigger(int device, bool right, float travel) {
    const std::pair<int, bool> which{device, right};
    const Source source{device, right ? "righttrigger" : "lefttrigger"};
    const std::string key = keyFor(source.second);
    const bool down = triggersDown_.count(which) > 0;
    if (!down && travel >= kPressDeflection) {
        triggersDown_.insert(which);
        hold(key, source);
    } else if (down && travel < kReleaseDeflection) {
        triggersDown_.erase(which);
        letGo(key, source);
    }
}

void PadInput::releaseDevice(int device) {
    // The remembered states go too, or a device number used again would start with an axis or
    // trigger taken as pushed.
    for (auto it = stickDirection_.begin(); it != stickDirection_.end();)
        it = it->first.first == device ? stickDirection_.erase(it) : std::next(it);
    for (auto it = triggersDown_.begin(); it != triggersDown_.end();)
        it = it->first == device ? triggersDown_.erase(it) : std::next(it);
    // Collected first, because letGo can erase entries of holders_, which must not happen during
    // the walk over it.
    std::vector<std::pair<std::string, Source>> held;
    for (const auto& [key, sources] : holders_)
        for (const Source& s : sources)
            if (s.first == device) held.emplace_back(key, s);
    for (const auto& [key, source] : held) letGo(key, source);
}

void PadInput::releaseAll() {
    std::map<std::string, std::set<Source>> held;
    // Emptied before the sink runs: a later letGo for these keys finds no holder and sends no
    // second release.
    held.swap(holders_);
    for (const auto& [key, sources] : held) sink_(key, false);
}

void PadInput::hold(const std::string& key, const Source& source) {
    std::set<Source>& sources = holders_[key];
    const bool first = sources.empty();
    // A repeated press from the same source changes nothing.
    if (!sources.insert(source).second) return;
    if (first) sink_(key, true);
}

void PadInput::letGo(const std::string& key, const Source& source) {
    auto it = holders_.find(key);
    // A release with no matching hold, as after releaseAll, is ignored.
    if (it == holders_.end() || it->second.erase(source) == 0) return;
    if (!it->second.empty()) return;
    holders_.erase(it);
    sink_(key, false);
}

}  // namespace desktop
