/*
 * Shows a notice panel once after a file write has failed. install() makes report() the listener
 * of FileUtils; report() tries tryShow() at once and, while no screen is ready, leaves the retry
 * to the scheduler. reset() clears the flag and stops a waiting retry, so a later failure is
 * reported again.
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

namespace {

// Its address also serves as the scheduler target, so schedule and unschedule must use the same
// variable and key.
bool g_reported = false;
const char kRetryKey[] = "saveFailureNotice";

// The screen layer of the running scene, when one is on stage and no scene change runs.
Common* runningScreen() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.getRunningScene();
    if (!scene || director.isInTransition() || director.hasPendingScene()) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Common*>(child); screen && screen->designRoot) return screen;
    return nullptr;
}

}  // namespace

void SaveFailureNotice::install() {
    engine::FileUtils::instance().setWriteFailureListener([](const std::string&) { report(); });
}

bool SaveFailureNotice::reported() { return g_reported; }

void SaveFailureNotice::reset() {
    g_reported = false;
    engine::Director::instance().getScheduler().unschedule(&g_reported, kRetryKey);
}

void SaveFailureNotice::report() {
    if (g_reported) return;
    // Set before the first attempt, so more failures during the wait do not schedule again.
    g_reported = true;
    if (tryShow()) return;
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
        engine::Sprite::create(Common::addImageSuffix(KALocalizedString(kImage, nullptr)));
    // Returning true also ends the retry, which would otherwise repeat forever.
    if (!panel) return true;  // no art: the log line is all there is
    panel->setPosition(kCentreX, kCentreY);
    // Starts invisible for the fade-in; the sequence ends by removing the panel from its parent.
    panel->setOpacity(0);
    screen->designRoot->addChild(panel, 10000, kTag);
    panel->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(kShowSeconds),
        engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()));
    return true;
}
