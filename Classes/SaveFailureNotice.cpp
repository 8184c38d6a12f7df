/*
 * Turns file failures into a single on-screen panel per run. The listener set by install() maps
 * each failure to a cause and hands it to report(), which keeps the first cause and tries to show
 * the panel at once. If no screen can hold it, a scheduled call-back repeats the attempt until one
 * can. Cause and flag are static, so they outlive scene changes.
 */
#include "SaveFailureNotice.h"

#include "Common.h"
#include "KALocalizedString.h"

#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>

#include <cerrno>

namespace {

// Set before the first attempt to show, so it is already true while the panel waits. Its address
// also serves as the scheduler target that report() and reset() share.
bool g_reported = false;
const char kRetryKey[] = "saveFailureNotice";

// The screen layer of the running scene, when one is on stage and no scene change runs.
Common* runningScreen() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.getRunningScene();
    if (!scene || director.isInTransition() || director.hasPendingScene()) return nullptr;
    // A layer without designRoot is passed over, because the panel is added to that node.
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Common*>(child); screen && screen->designRoot) return screen;
    return nullptr;
}

}  // namespace

SaveFailureNotice::Cause SaveFailureNotice::cause_ = SaveFailureNotice::Cause::DiskError;

SaveFailureNotice::Cause SaveFailureNotice::causeOf(engine::FileUtils::Failure what, int error) {
    // The kind of failure is tested before the error number: a read that failed with EACCES gives
    // Unreadable, not Locked.
    if (what == engine::FileUtils::Failure::Read) return Cause::Unreadable;
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Cause::NoSpace;
        case EROFS:
        case EACCES:
        case EPERM:
        case ENOTDIR:
        case ENOENT: return Cause::Locked;
        default: return Cause::DiskError;
    }
}

const char* SaveFailureNotice::imageFor(Cause cause) {
    switch (cause) {
        case Cause::NoSpace: return "save_failed.png";
        case Cause::Locked: return "save_failed_locked.png";
        case Cause::DiskError: return "save_failed_error.png";
        case Cause::Unreadable: return "read_failed.png";
    }
    return "save_failed_error.png";
}

void SaveFailureNotice::install() {
    engine::FileUtils::instance().setFailureListener(
        [](const std::string&, engine::FileUtils::Failure what, int error) { report(causeOf(what, error)); });
}

bool SaveFailureNotice::reported() { return g_reported; }

void SaveFailureNotice::reset() {
    g_reported = false;
    engine::Director::instance().getScheduler().unschedule(&g_reported, kRetryKey);
}

void SaveFailureNotice::report(Cause cause) {
    if (g_reported) return;
    g_reported = true;
    cause_ = cause;
    if (tryShow()) return;
    // Interval 0 with endless repeats: the entry ends only when tryShow() returns true or reset()
    // unschedules it.
    engine::Director::instance().getScheduler().schedule(
        &g_reported, kRetryKey,
        [](float) {
            if (tryShow()) engine::Director::instance().getScheduler().unschedule(&g_reported, kRetryKey);
        },
        0, engine::Scheduler::kRepeatForever, 0, false);
}

bool SaveFailureNotice::tryShow() {
    Common* screen = runningScreen();
    if (!screen) return false;
    engine::Sprite* panel =
        engine::Sprite::create(Common::addImageSuffix(KALocalizedString(imageFor(cause_), nullptr)));
    // True although nothing is drawn: false would keep the retry running for an image that does
    // not load.
    if (!panel) return true;  // no art: the log line is all there is
    panel->setPosition(kCentreX, kCentreY);
    panel->setOpacity(0);
    screen->designRoot->addChild(panel, 10000, kTag);
    // The panel is on stage for 0.3 + 4 + 0.3 = 4.6 seconds, then removes itself.
    panel->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(kShowSeconds),
        engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()));
    return true;
}
