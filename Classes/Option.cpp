/*
 * Builds and runs the options screen, where switches, volume rows and the player's name can be
 * changed. Presses on the switches and the larger buttons arrive in callbackClick, which picks the
 * action by the button's tag; a toggle flips its flag in GameStatus, writes the matching setting
 * and then has the button redrawn from the flag. The volume steps and the tracks both go through
 * setVolume, which moves the knobs to what SoundVolumes reports. Name entry is a mode guarded by
 * entering_: while it is on, keys and typed text edit draft_ and the tracks refuse touches, and
 * finishNameEntry is the one way out.
 */
#include "Option.h"

#include "GameList.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLabelTTF.h"
#include "KaUtil.h"
#include "ModalPanel.h"
#include "PlayerName.h"
#include "SoundVolumes.h"

#include <engine/ActionInstant.h>
#include <engine/Audio.h>
#include <engine/Settings.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr const char* kMusicKey = "USER_DEF_BG_MUSIC";
constexpr const char* kEffectsKey = "USER_DEF_EFFECT_SOUND";
constexpr const char* kForecastKey = "USER_DEF_FORECAST";
constexpr const char* kGestureKey = "USER_DEF_GESTURE";

// The image name itself is looked up as a localized string, so each language can name its own
// picture; the suffix is added to the result of that lookup.
std::string localizedImage(const std::string& key) {
    return Common::addImageSuffix(KALocalizedString(key.c_str(), nullptr));
}

// Switches are stored as 1 or 0, and the flush follows each write so that a change is not left
// waiting for some later save.
void store(const char* key, bool on) {
    engine::Settings::instance().setInt(key, on ? 1 : 0);
    engine::Settings::instance().flush();
}

}  // namespace

bool Option::init() {
    if (!Common::init()) return false;
    status_ = GameStatus::getInstance();
    // If the music is on, it is taken as already started, so switching it back on later resumes
    // it. If it is off, the first switch-on here has to start it.
    musicStarted = status_->bgMusicOn;

    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("option_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    // Tags and heights follow from d: 1 to 4 give the tags kMusic to kGesture and the heights 720,
    // 560, 400 and 240. The enum values of the four switches must therefore stay consecutive and
    // in this order.
    for (int d = 1; d <= 4; ++d) {
        const std::string normal = KaUtil::string_format("option_%d_off.png", d);
        const std::string pressed = KaUtil::string_format("option_%d_on.png", d);
        KaButton* button = KaButton::create(this, localizedImage(normal), localizedImage(pressed),
                                            &Option::callbackClick, KaButton::kTypeImage, false, nullptr);
        if (!button) continue;
        button->setTag(kMusic + d - 1);
        button->setPosition(320, float(2 * (440 - 80 * d)));
        designRoot->addChild(button, 0);
        // The first look of each switch comes from the same callback that redraws it after a
        // toggle. It reads status_, which is why that is set at the top of init.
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
    buildNameRow();
    buildVolumeRow(0, 720 - kVolumeRowBelow);
    buildVolumeRow(1, 560 - kVolumeRowBelow);
    showVolumes();
    // The tags are listed from the top of the screen to the bottom, each volume row right after
    // its switch. They are looked up under designRoot, so this has to come after everything above
    // has been built.
    for (int tag : {kName, kMusic, kMusicDown, kMusicUp, kEffects, kEffectsDown, kEffectsUp, kForecast,
                    kGesture, kControls, kDone})
        focus_.add(dynamic_cast<KaButton*>(designRoot->getChildByTag(tag)));
    focus_.attach(designRoot, 10);
    focus_.setCurrent(designRoot->getChildByTag(kMusic));
    // Back takes the same path as a press on the done button, through the default case of
    // callbackClick. The button is looked up at the time of the call, and nothing happens if it
    // could not be created.
    focus_.setBack([this] {
        if (KaButton* done = dynamic_cast<KaButton*>(designRoot->getChildByTag(kDone))) callbackClick(done);
    });
    setLocalBanner(this, &Common::moveToLink);
    // The volume tracks are plain sprites, not buttons, so the layer itself has to receive touches
    // for them.
    setTouchEnabled(true);
    return true;
}

// Builds one volume row centred on height y: a step button 40 beyond each end of the track, at x
// 130 and 510, with the track and its knob between them. Row 0 is music, and any other value is
// treated as effects.
void Option::buildVolumeRow(int row, float y) {
    const int down = row == 0 ? kMusicDown : kEffectsDown;
    const int up = row == 0 ? kMusicUp : kEffectsUp;
    const float half = kTrackWidth / 2;
    for (auto [tag, x, caption, step] : {std::tuple{down, 320 - half - 40, "-", -SoundVolumes::kStep},
                                         {up, 320 + half + 40, "+", SoundVolumes::kStep}}) {
        // The lambda copies row and step because it runs long after this loop has ended. It adds
        // the step to the volume at the time of the press, so it also follows changes made on the
        // track.
        KaButton* button = KaButton::create(
            this, addImageSuffix("controls_step.png"), addImageSuffix("controls_step_on.png"),
            [this, row, step = step] {
                setVolume(row, volume(row) + step);
                playSound(kClickSound);
            },
            KaButton::kTypeImage);
        if (!button) continue;
        button->setTag(tag);
        button->setPosition(x, y);
        designRoot->addChild(button, 1);
        const engine::Size size = button->getContentSize();
        if (KaLabelTTF* label = ModalPanel::text(caption, 28, 0, engine::Color3B(255, 255, 255))) {
            label->setPosition(size.width / 2, size.height / 2 + 2);
            button->addChild(label, 1);
        }
    }
    if (engine::Sprite* track = engine::Sprite::create(addImageSuffix("option_volume_track.png"))) {
        track->setPosition(320, y);
        designRoot->addChild(track, 1, row == 0 ? kMusicTrack : kEffectsTrack);
    }
    // Without its picture the knob becomes an empty sprite, so the lines below still have a node
    // to place.
    engine::Sprite* knob = engine::Sprite::create(addImageSuffix("controls_knob.png"));
    if (!knob) knob = engine::Sprite::create();
    knob->setPosition(320, y);
    designRoot->addChild(knob, 2);
    knobs_[row] = knob;
}

int Option::volume(int row) const { return row == 0 ? SoundVolumes::music() : SoundVolumes::effects(); }

void Option::setVolume(int row, int percent) {
    if (row == 0)
        SoundVolumes::setMusic(percent);
    else
        SoundVolumes::setEffects(percent);
    showVolumes();
}

// Places each knob from the stored volume rather than from the touch, so the picture agrees with
// SoundVolumes after any change. The knob stays 8 inside both ends of the track: 0 gives x 178, 50
// gives 320 and 100 gives 462.
void Option::showVolumes() {
    for (int row = 0; row < 2; ++row) {
        if (!knobs_[row]) continue;
        const float t = static_cast<float>(volume(row)) / 100.0f;
        knobs_[row]->setPositionX(320 - kTrackWidth / 2 + 8 + t * (kTrackWidth - 16));
    }
}

// Positions are compared in designRoot's space, where the tracks are placed. When a touch begins,
// both tracks are tried; later moves concern only the track remembered in draggedTrack_, so a drag
// that wanders over the other row does not change it.
bool Option::volumeFromTouch(engine::Touch* touch, bool began) {
    const engine::Vec2 p = designRoot->convertTouchToNodeSpace(touch);
    for (int row = 0; row < 2; ++row) {
        if (!began && row != draggedTrack_) continue;
        engine::Node* track = designRoot->getChildByTag(row == 0 ? kMusicTrack : kEffectsTrack);
        if (!track) continue;
        const engine::Vec2 at = track->getPosition();
        // A touch begins on the track (with a finger's margin); a drag then follows it anywhere.
        if (began && (std::fabs(p.y - at.y) > 22 || std::fabs(p.x - at.x) > kTrackWidth / 2 + 10)) continue;
        // This is the inverse of the formula in showVolumes: x 320 gives (320 - 178) / 284 = 0.5,
        // so 50 percent. The clamp holds a drag past either end at 0 or 100.
        const float t = std::clamp((p.x - (at.x - kTrackWidth / 2 + 8)) / (kTrackWidth - 16), 0.0f, 1.0f);
        setVolume(row, static_cast<int>(std::lround(t * 100)));
        draggedTrack_ = row;
        return true;
    }
    return false;
}

bool Option::onTouchBegan(engine::Touch* touch) {
    // The track of the previous touch is forgotten first, so that moves of a touch that began
    // elsewhere change no volume. While a name is being typed, the tracks do not react at all.
    draggedTrack_ = -1;
    return !entering_ && volumeFromTouch(touch, true);
}

void Option::onTouchMoved(engine::Touch* touch) {
    if (draggedTrack_ >= 0) volumeFromTouch(touch, false);
}

void Option::onEnter() {
    Common::onEnter();
    status_->currentScene = kSceneOption;
    focus_.activate();
}

void Option::onExit() {
    // Leaving the screen in the middle of typing keeps the draft as Return does. It also ends the
    // key registration and the request for text, which would otherwise outlast the stay on stage.
    if (entering_) finishNameEntry(true);
    focus_.deactivate();
    Common::onExit();
}

void Option::buildNameRow() {
    KaButton* row =
        KaButton::create(this, addImageSuffix("option_name.png"), addImageSuffix("option_name_on.png"),
                         &Option::callbackClick, KaButton::kTypeImage, false, nullptr);
    // Without the row nameLabel_ stays null, and showName then does nothing.
    if (!row) return;
    row->setTag(kName);
    row->setPosition(320, 868);
    designRoot->addChild(row, 0);
    const engine::Size size = row->getContentSize();
    if (KaLabelTTF* caption = ModalPanel::text(KALocalizedString("option_name", nullptr), 26, 0,
                                               engine::Color3B(255, 211, 8))) {
        // A label is placed by its centre, so adding half its width makes the caption start 30
        // from the row's left edge, however long the translation is.
        caption->setPosition(30 + caption->getContentSize().width / 2, size.height / 2 + 2);
        row->addChild(caption, 1);
    }
    nameLabel_ =
        ModalPanel::text(PlayerName::current(), 28, 0, engine::Color3B(255, 255, 255), ModalPanel::kNameFont);
    if (nameLabel_) {
        nameLabel_->setPosition(size.width / 2 + 50, size.height / 2 + 2);
        row->addChild(nameLabel_, 1);
    }
}

void Option::showName() {
    if (!nameLabel_) return;
    // While typing, the draft is shown with an underscore as its cursor; the underscore is never
    // part of draft_.
    nameLabel_->setString(entering_ ? draft_ + "_" : PlayerName::current());
    // The label was made for the first text: centre the new one on the same spot.
    nameLabel_->setContentSize(nameLabel_->getLabel()->getContentSize());
    nameLabel_->getLabel()->setPosition(nameLabel_->getContentSize().width / 2,
                                        nameLabel_->getContentSize().height / 2);
}

void Option::startNameEntry() {
    if (entering_) return;
    entering_ = true;
    // Typing starts from the saved name, cleaned again as it is read, and from the name currently
    // in use if nothing is left of it.
    draft_ = PlayerName::clean(engine::Settings::instance().getString(PlayerName::kSettingKey));
    if (draft_.empty()) draft_ = PlayerName::current();
    // Above the focus: while typing, every key is a letter or an edit.
    keyRegistration_.emplace(this);
    engine::KeyDispatcher::instance().setTextWanted(true);
    showName();
}

void Option::finishNameEntry(bool keep) {
    if (!entering_) return;
    entering_ = false;
    // Cleared so that a shift key still held when typing ends does not capitalise the start of the
    // next entry.
    shiftHeld_ = false;
    keyRegistration_.reset();
    engine::KeyDispatcher::instance().setTextWanted(false);
    // The name is saved before showName, which reads it back through PlayerName. Without `keep`
    // the draft is simply not stored, and the previous name appears again.
    if (keep) PlayerName::set(draft_);
    showName();
}

bool Option::onKeyDown(const std::string& name) {
    // Outside name entry no key is claimed. During it the method returns true for every key,
    // including ones that change nothing, such as the arrows.
    if (!entering_) return false;
    if (name == "left shift" || name == "right shift") {
        shiftHeld_ = true;
    } else if (name == "return" || name == "keypad enter" || name == "pad_a") {
        finishNameEntry(true);
    } else if (name == "escape" || name == "pad_b") {
        finishNameEntry(false);
    } else if (name == "backspace") {
        // Whole characters: continuation bytes go with the byte that starts them.
        while (!draft_.empty() && (static_cast<unsigned char>(draft_.back()) & 0xC0) == 0x80)
            draft_.pop_back();
        // Removes the starting byte. For a Hangul syllable of three bytes, the loop takes the last
        // two and this line the first.
        if (!draft_.empty()) draft_.pop_back();
    } else if (!engine::KeyDispatcher::instance().hostSendsText()) {
        // Letters are taken from key names only when the host sends no text; otherwise the same
        // press would also arrive through onTextInput and be added twice. Names that match no case
        // leave c empty, and addToDraft then adds nothing.
        std::string c;
        if (name == "space")
            c = " ";
        else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
            c = name;
        else if (name == "-" || name == "." || name == "_")
            c = name;
        // Shift turns "a" into "A" and "-" into "_"; digits and the full stop stay as they are.
        if (shiftHeld_ && c.size() == 1) {
            c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
            if (c == "-") c = "_";
        }
        addToDraft(c);
    }
    showName();
    return true;
}

bool Option::onTextInput(const std::string& utf8) {
    if (!entering_) return false;
    // Typed text is outside input like any: cleaned (valid UTF-8, no control characters) before
    // it joins the draft. A blank typed alone is kept; clean() trims blanks at the ends.
    const bool blank = utf8.find_first_not_of(' ') == std::string::npos;
    // Input made only of blanks adds a single space, however many blanks it holds.
    addToDraft(blank ? std::string(" ") : PlayerName::clean(utf8));
    showName();
    return true;
}

void Option::addToDraft(const std::string& text) {
    // The limit counts characters, not bytes: each byte that is not a UTF-8 continuation byte
    // starts one. Text is appended one whole character at a time, so reaching the limit drops the
    // rest without cutting a character in two.
    size_t characters = 0;
    for (unsigned char b : draft_) characters += (b & 0xC0) != 0x80;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        if (characters >= PlayerName::kMaxCharacters) break;
        draft_.append(text, i, end - i);
        ++characters;
        i = end;
    }
}

void Option::onKeyUp(const std::string& name) {
    if (name == "left shift" || name == "right shift") shiftHeld_ = false;
}

// Serves as the action callback both when the screen is built and after a toggle. The look is
// always derived from the flag in GameStatus, not from the button's previous look.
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
    // Cases that leave the screen or switch name entry return early, because they have no on/off
    // look to refresh. The default case handles the done button, and through it the back key.
    switch (node->getTag()) {
        case kMusic: bgMusicOnOff(); break;
        case kEffects: effectOnOff(); break;
        case kForecast: forecastOnOff(); break;
        case kGesture: gestureOnOff(); break;
        case kControls:
            replaceSlideScene(sender, GameList::sceneNamed("controls"));
            playSound(kClickSound);
            return;
        case kName:
            playSound(kClickSound);
            if (entering_)
                finishNameEntry(true);
            else
                startNameEntry();
            return;
        default:
            replaceSlideScene(sender, GameList::returnScene("options"));
            playSound(kClickSound);
            return;
    }
    node->runAction(engine::CallFuncN::create(this, &Option::setOnOffBtn));
    // After the toggle: switching effects on is heard, switching them off is not.
    playSound(kClickSound);
}

// Opened with music off, the first press starts the menu music, the second pauses it and the third
// resumes it. musicStarted is what separates starting from resuming, and it is not reset by a
// pause.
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
        audio.playBackgroundMusic(kMenuMusic, true);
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
