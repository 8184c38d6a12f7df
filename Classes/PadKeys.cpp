/*
 * Translates controller names to keyboard names through a fixed table.
 */
#include "PadKeys.h"

#include <map>

const std::string& PadKeys::keyFor(const std::string& name) {
    static const std::map<std::string, std::string> keys = {
        {"pad_dpleft", "left"}, {"pad_dpright", "right"}, {"pad_dpdown", "down"}, {"pad_a", "up"},
        {"pad_b", "space"},     {"pad_x", "c"},           {"pad_start", "p"},     {"pad_back", "escape"},
    };
    auto it = keys.find(name);
    // An unlisted name returns the caller's own string, so the reference lives no longer than that
    // argument.
    return it == keys.end() ? name : it->second;
}
