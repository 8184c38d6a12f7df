#include "Option.h"

#include "Controls.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaUtil.h"
#include "Menu.h"

#include <engine/ActionInstant.h>
#include <engine/Audio.h>
#include <engine/Settings.h>

namespace {

constexpr const char* kMusicKey = "USER_DEF_BG_MUSIC";
constexpr const char* kEffectsKey = "USER_DEF_EFFECT_SOUND";
constexpr const char* kForecastKey = "USER_DEF_FORECAST";
constexpr const char* kGestureKey = "USER_DEF_GESTURE";

std::string localizedImage(const std::string& key) {
    return Common::addImageSuffix(KALocalizedString(key.c_str(), nullptr));
}

void store(const char* key, bool on) {
    engine::Settings::instance().setInt(key, on ? 1 : 0);
    engine::Settings::instance().flush();
}

}  // namespace

bool Option::init() {
    if (!Common::init()) return false;
    status_ = GameStatus::getInstance();
    musicStarted = status_->bgMusicOn;

    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("option_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    for (int d = 1; d <= 4; ++d) {
        const std::string normal = KaUtil::string_format("option_%d_off.png", d);
        const std::string pressed = KaUtil::string_format("option_%d_on.png", d);
        KaButton* button = KaButton::create(this, localizedImage(normal), localizedImage(pressed),
                                            &Option::callbackClick, KaButton::kTypeImage, false, nullptr);
        if (!button) continue;
        button->setTag(kMusic + d - 1);
        button->setPosition(320, float(2 * (440 - 80 * d)));
        designRoot->addChild(button, 0);
        button->runAction(engine::CallFuncN::create(this, &Option::setOnOffBtn));
    }
    if (KaButton* done =
            KaButton::create(this, localizedImage("bt_done.png"), localizedImage("bt_done_on.png"),
                             &Option::callbackClick, KaButton::kTypeImage, false, nullptr)) {
        done->setTag(kDone);
        // Beside the controls button on the desktop's bottom row.
        done->setPosition(450, 110);
        designRoot->addChild(done, 0);
    }
    if (KaButton* controls =
            KaButton::create(this, localizedImage("bt_controls.png"), localizedImage("bt_controls_on.png"),
                             &Option::callbackClick, KaButton::kTypeImage, false, nullptr)) {
        controls->setTag(kControls);
        controls->setPosition(190, 110);
        designRoot->addChild(controls, 0);
    }
    setLocalBanner(this, &Common::moveToLink);
    return true;
}

void Option::onEnter() {
    Common::onEnter();
    status_->currentScene = kSceneOption;
}

void Option::setOnOffBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<KaButton*>(sender);
    if (!button) return;
    bool on = false;
    switch (button->getTag()) {
        case kMusic: on = status_->bgMusicOn; break;
        case kEffects: on = status_->effectSoundOn; break;
        case kForecast: on = status_->forecastOn; break;
        case kGesture: on = status_->gestureOn; break;
        default: on = false; break;
    }
    if (on)
        button->setSelected();
    else
        button->setUnSelected();
}

void Option::callbackClick(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
        case kMusic: bgMusicOnOff(); break;
        case kEffects: effectOnOff(); break;
        case kForecast: forecastOnOff(); break;
        case kGesture: gestureOnOff(); break;
        case kControls:
            replaceSlideScene(sender, Controls::scene());
            playSound(kClickSound);
            return;
        default:
            replaceSlideScene(sender, Menu::scene());
            playSound(kClickSound);
            return;
    }
    node->runAction(engine::CallFuncN::create(this, &Option::setOnOffBtn));
    // After the toggle: switching effects on is heard, switching them off is not.
    playSound(kClickSound);
}

void Option::bgMusicOnOff() {
    engine::Audio& audio = engine::Audio::instance();
    if (status_->bgMusicOn) {
        status_->bgMusicOn = false;
        store(kMusicKey, false);
        audio.pauseBackgroundMusic();
        return;
    }
    status_->bgMusicOn = true;
    store(kMusicKey, true);
    if (musicStarted) {
        audio.resumeBackgroundMusic();
    } else {
        musicStarted = true;
        audio.playBackgroundMusic(Menu::kMenuMusic, true);
    }
}

void Option::effectOnOff() {
    status_->effectSoundOn = !status_->effectSoundOn;
    store(kEffectsKey, status_->effectSoundOn);
}

void Option::forecastOnOff() {
    status_->forecastOn = !status_->forecastOn;
    store(kForecastKey, status_->forecastOn);
}

void Option::gestureOnOff() {
    status_->gestureOn = !status_->gestureOn;
    store(kGestureKey, status_->gestureOn);
}
