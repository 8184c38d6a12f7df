/*
 * Reads a stage's property list into cells and a stage time, replacing or dropping values it
 * cannot use. load finds and parses the file, then hands the root to fromDictionary, which does
 * the checking. That method fills a default object step by step, so an early return still gives an
 * empty board with a valid time.
 */
#include "ActionStageFile.h"

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"

#include <cmath>
#include <cstdio>

namespace {

// The tile of a "color" entry: a decimal integer (a number object also counts); -1 otherwise.
int tileOf(const engine::Ref* color) {
    // Spaces and tabs around the digits are allowed, so " 7 " gives 7, but a sign, a decimal point
    // or an empty text gives -1.
    const std::string text = engine::stringFromObject(color);
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return -1;
    const std::size_t end = text.find_last_not_of(" \t") + 1;
    int value = 0;
    for (; i < end; ++i) {
        // The limit is tested before the multiplication, so value never exceeds 1000 * 10 + 9 and
        // a long row of digits cannot overflow the int.
        if (text[i] < '0' || text[i] > '9' || value > 1000) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string ActionStageFile::pathFor(int stage) {
    char path[64];
    std::snprintf(path, sizeof path, "ActionData/action%d.plist", stage);
    return path;
}

ActionStageFile ActionStageFile::load(int stage) {
    const std::string path = pathFor(stage);
    if (!engine::FileUtils::instance().isFileExist(path)) {
        engine::logError("stage file %s is missing: empty board", path.c_str());
        return fromDictionary(nullptr, path);
    }
    return fromDictionary(engine::PropertyList::readDictionary(path), path);
}

ActionStageFile ActionStageFile::fromDictionary(const engine::Dictionary* root, const std::string& name) {
    ActionStageFile stage;
    if (!root) return stage;

    // The range is checked on the double, before any conversion: "1e39" is finite as a double
    // and infinite as a float.
    const engine::Ref* time = root->objectForKey("time");
    // A missing time becomes 0, which is below kMinSeconds and so ends up with the default like
    // any other unusable value.
    const double seconds = time ? engine::doubleFromObject(time, 0) : 0;
    // NaN fails both comparisons and also keeps the default.
    if (seconds >= kMinSeconds && seconds <= kMaxSeconds)
        stage.seconds_ = static_cast<float>(seconds);
    else
        engine::logWarn("stage file %s has no usable \"time\" (%s): %g s", name.c_str(),
                        engine::printable(engine::stringFromObject(time)).c_str(), kDefaultSeconds);

    const engine::Array* cells = root->arrayForKey("cells");
    if (!cells) {
        engine::logError("stage file %s has no \"cells\": empty board", name.c_str());
        return stage;
    }
    for (std::size_t i = 0; i < cells->count(); ++i) {
        const auto* entry = cells->objectAtIndexAs<engine::Dictionary>(i);
        const engine::Ref* color = entry ? entry->objectForKey("color") : nullptr;
        const engine::Ref* position = entry ? entry->objectForKey("position") : nullptr;
        bool usable = color && position;
        StageCell cell{};
        if (usable) {
            const engine::Vec2 p = engine::pointFromString(engine::stringFromObject(position));
            // Truncation toward zero, as the file format says; NaN and huge values fail below.
            usable =
                std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1000 && std::fabs(p.y) < 1000;
            if (usable) {
                // The cast drops the fraction before the range check, so 9.9 becomes column 9 and
                // -0.5 becomes column 0, while 10 is skipped.
                cell.column = static_cast<int>(p.x);
                cell.row = static_cast<int>(p.y);
                cell.tile = tileOf(color);
                usable = cell.column >= 0 && cell.column <= 9 && cell.row >= 0 && cell.row <= 17 &&
                         cell.tile >= 0 && cell.tile < kTiles;
            }
        }
        if (!usable) {
            // One bad entry is counted and passed over; the rest of the board still loads.
            ++stage.skipped_;
            engine::logWarn("stage file %s: cell entry %zu skipped (off the board or not a tile)",
                            name.c_str(), i);
            continue;
        }
        stage.cells_.push_back(cell);
    }
    return stage;
}
