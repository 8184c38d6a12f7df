/*
 * Chooses the window's first size, and saves, loads and checks its placement. Loading tests only
 * that the file can be read and has a size; whether the placement suits the displays is for
 * placementFits to tell.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/Dictionary.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"

namespace desktop {
namespace {

constexpr double kShareOfDisplay = 0.9;
constexpr int kSmallestSide = 100;

}  // namespace

SDL_Point firstWindowSize(int designWidth, int designHeight, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return {designWidth, designHeight};
    // The tighter side decides, and the window may grow: 640 x 960 on 1920 x 1080 gets min(1.0125,
    // 2.7), so 648 x 972.
    const double scale =
        std::min(kShareOfDisplay * usableHeight / designHeight, kShareOfDisplay * usableWidth / designWidth);
    const int w = static_cast<int>(std::lround(designWidth * scale));
    const int h = static_cast<int>(std::lround(designHeight * scale));
    if (w < kSmallestSide || h < kSmallestSide) return {designWidth, designHeight};
    return {w, h};
}

bool placementFits(const WindowPlacement& p, const std::vector<SDL_Rect>& displays) {
    if (p.width < kSmallestSide || p.height < kSmallestSide) return false;
    // The centre picks the display, so a window partly over an edge still passes if it is no
    // larger than that display.
    const SDL_Point centre{p.x + p.width / 2, p.y + p.height / 2};
    for (const SDL_Rect& d : displays)
        if (SDL_PointInRect(&centre, &d)) return p.width <= d.w && p.height <= d.h;
    return false;
}

std::optional<WindowPlacement> loadWindowPlacement(const std::string& path) {
    if (!engine::FileUtils::instance().isFileExist(path)) return std::nullopt;
    bool ok = false;
    engine::Dictionary* d = engine::PropertyList::readDictionary(path, &ok);
    // The order matters: the dictionary is touched only after a successful read.
    if (!ok || !d->hasKey("width") || !d->hasKey("height")) return std::nullopt;
    WindowPlacement p;
    p.x = d->intForKey("x");
    p.y = d->intForKey("y");
    p.width = d->intForKey("width");
    p.height = d->intForKey("height");
    p.fullScreen = d->boolForKey("fullScreen");
    return p;
}

bool saveWindowPlacement(const std::string& path, const WindowPlacement& p) {
    engine::Dictionary* d = engine::Dictionary::create();
    // The keys must match those in loadWindowPlacement.
    d->setInt(p.x, "x");
    d->setInt(p.y, "y");
    d->setInt(p.width, "width");
    d->setInt(p.height, "height");
    d->setBool(p.fullScreen, "fullScreen");
    return engine::PropertyList::write(d, path);
}

}  // namespace desktop
