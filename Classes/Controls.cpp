#include "Controls.h"

#include "ControlSettings.h"
#include "GameList.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaUtil.h"

#include <engine/Touch.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using Slot = GameBindings::Slot;

const engine::Color3B kGold(255, 211, 8);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kStroke(20, 22, 48);

constexpr float kTitleY = 802, kMessageY = 764;
constexpr float kTimingTop = 700, kTimingStep = 70, kTimingPanelY = 630;
constexpr float kHeaderY = 474, kKeysTop = 434, kKeysStep = 42, kKeysPanelY = 318;
constexpr float kCaptionX = 40, kMinusX = 318, kTrackX = 424, kPlusX = 530;
constexpr float kKeyX = 400, kPadX = 552;
constexpr float kTrackWidth = 150;

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }
std::string localized(const char* key) { return KALocalizedString(key, nullptr); }
std::string font() { return localized("font_text"); }

int framesToMs(int frames) { return static_cast<int>(std::lround(frames * 1000.0 / 60.0)); }

}  // namespace

const std::vector<Controls::TimingRow>& Controls::timingRows() {
    static const std::vector<TimingRow> rows = {
        {"controls_first_delay", "controls_ms", &KeyTiming::firstDelay, KeyTiming::kFirstDelay},
        {"controls_repeat", "controls_ms", &KeyTiming::repeat, KeyTiming::kRepeat},
        {"controls_soft_drop", "controls_per_row", &KeyTiming::softDrop, KeyTiming::kSoftDrop},
    };
    return rows;
}

bool Controls::init() {
    if (!Common::init()) return false;
    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("option_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    engine::TextLabel* title = text(localized("controls_title"), 44, 600, engine::TextHAlign::Center, kGold);
    title->setPosition(320, kTitleY);
    designRoot->addChild(title, 2);
    message_ = text(localized("controls_help"), 22, 600, engine::TextHAlign::Center, kWhite);
    message_->setPosition(320, kMessageY);
    designRoot->addChild(message_.get(), 2);

    buildTimings();
    buildKeys();
    plateButton(nullptr, "", 190, 110, kTagDefaults, [this] { restoreDefaults(); });
    plateButton(nullptr, "", 450, 110, kTagDone, [this] { goBack(); });
    refresh();
    focus_.attach(designRoot, 10);
    focus_.setBack([this] { goBack(); });
    setTouchEnabled(true);
    setLocalBanner(this, &Common::moveToLink);
    return true;
}

void Controls::onEnter() {
    Common::onEnter();
    GameStatus::getInstance()->currentScene = kSceneControls;
    keyRegistration_.emplace(this);
    focus_.activate();  // before the page: it hears the keys first unless a slot waits
}

void Controls::onExit() {
    focus_.deactivate();
    keyRegistration_.reset();
    Common::onExit();
}

engine::TextLabel* Controls::text(const std::string& s, float size, float width, engine::TextHAlign align,
                                  const engine::Color3B& colour) {
    engine::TextLabel* label = engine::TextLabel::create(s, font(), size, engine::Size(width, size * 1.4f),
                                                         align, engine::TextVAlign::Center);
    label->setFontFillColor(colour);
    label->enableStroke(kStroke, 3);
    return label;
}

// A button: `image` is a plain plate ("controls_slot") the caption is written on, or null for the
// localized pill of `tag` (Done, Defaults), which carries its own caption.
KaButton* Controls::plateButton(const char* plate, const std::string& caption, float x, float y, int tag,
                                std::function<void()> action, engine::RefPtr<engine::TextLabel>* label) {
    std::string normal, pressed;
    if (plate) {
        normal = image((std::string(plate) + ".png").c_str());
        pressed = image((std::string(plate) + "_on.png").c_str());
    } else {
        const char* key = tag == kTagDone ? "bt_done" : "bt_defaults";
        normal = addImageSuffix(KALocalizedString((std::string(key) + ".png").c_str(), nullptr), "Images/");
        pressed =
            addImageSuffix(KALocalizedString((std::string(key) + "_on.png").c_str(), nullptr), "Images/");
    }
    KaButton* button = KaButton::create(this, normal, pressed, std::move(action), KaButton::kTypeImage);
    if (!button) return nullptr;
    button->setPosition(x, y);
    designRoot->addChild(button, 3, tag);
    if (plate) {
        const engine::Size size = button->getContentSize();
        engine::TextLabel* t = text(caption, 22, size.width - 8, engine::TextHAlign::Center, kWhite);
        t->setPosition(size.width / 2, size.height / 2 + 2);
        button->addChild(t, 1);
        if (label) *label = t;
    }
    focus_.add(button);
    return button;
}

void Controls::buildTimings() {
    if (engine::Sprite* panel = engine::Sprite::create(image("controls_panel.png"))) {
        panel->setPosition(320, kTimingPanelY);
        designRoot->addChild(panel, 0);
    }
    const std::vector<TimingRow>& rows = timingRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const float y = kTimingTop - kTimingStep * static_cast<float>(i);
        engine::TextLabel* caption =
            text(localized(rows[i].caption), 24, 250, engine::TextHAlign::Left, kWhite);
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(kCaptionX, y + 12);
        designRoot->addChild(caption, 2);
        engine::TextLabel* value = text("", 22, 250, engine::TextHAlign::Left, kGold);
        value->setAnchorPoint({0, 0.5f});
        value->setPosition(kCaptionX, y - 16);
        designRoot->addChild(value, 2);
        values_.emplace_back(value);

        plateButton("controls_step", "-", kMinusX, y, kTagMinus + i, [this, i] { adjust(i, -1); });
        plateButton("controls_step", "+", kPlusX, y, kTagPlus + i, [this, i] { adjust(i, +1); });
        if (engine::Sprite* track = engine::Sprite::create(image("controls_track.png"))) {
            track->setPosition(kTrackX, y);
            designRoot->addChild(track, 2, kTagTrack + i);
        }
        engine::Sprite* knob = engine::Sprite::create(image("controls_knob.png"));
        if (!knob) knob = engine::Sprite::create();
        knob->setPosition(kTrackX, y);
        designRoot->addChild(knob, 3);
        knobs_.emplace_back(knob);
    }
}

void Controls::buildKeys() {
    if (engine::Sprite* panel = engine::Sprite::create(image("controls_keys.png"))) {
        panel->setPosition(320, kKeysPanelY);
        designRoot->addChild(panel, 0);
    }
    for (auto [key, x] : {std::pair{"controls_key", kKeyX}, std::pair{"controls_pad", kPadX}}) {
        engine::TextLabel* header = text(localized(key), 18, 170, engine::TextHAlign::Center, kGold);
        header->setPosition(x, kHeaderY);
        designRoot->addChild(header, 2);
    }
    const std::vector<GameBindings::Choice>& choices = GameBindings::instance().choices();
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        const GameCommand command = choices[i].command;
        const float y = kKeysTop - kKeysStep * static_cast<float>(i);
        engine::TextLabel* caption = text(commandCaption(command), 24, 260, engine::TextHAlign::Left, kWhite);
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(kCaptionX, y);
        designRoot->addChild(caption, 2);
        keyTexts_.emplace_back();
        padTexts_.emplace_back();
        plateButton(
            "controls_slot", "", kKeyX, y, kTagKeySlot + i,
            [this, command] { startCapture(command, Slot::Key); }, &keyTexts_.back());
        plateButton(
            "controls_slot", "", kPadX, y, kTagPadSlot + i,
            [this, command] { startCapture(command, Slot::Pad); }, &padTexts_.back());
    }
}

std::string Controls::commandCaption(GameCommand command) {
    std::string key = std::string("controls_cmd_") + GameBindings::name(command);
    for (char& c : key)
        if (c == ' ') c = '_';
    return localized(key.c_str());
}

// "left" → "LEFT", "left shift" → "LEFT SHIFT", "pad_dpleft" → "D-PAD ←", "pad_a" → "A".
std::string Controls::displayName(const std::string& name) {
    if (name.rfind("pad_dp", 0) == 0) {
        const std::string way = name.substr(6);
        const char* arrow = way == "left"    ? "\u2190"
                            : way == "up"    ? "\u2191"
                            : way == "right" ? "\u2192"
                                             : "\u2193";
        return localized("pad_dpad") + std::string(" ") + arrow;
    }
    std::string shown = GameBindings::isPadName(name) ? name.substr(4) : name;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

void Controls::refresh() {
    const GameBindings& b = GameBindings::instance();
    const std::vector<TimingRow>& rows = timingRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int frames = b.timing().*rows[i].value;
        values_[i]->setString(KaUtil::string_format(localized(rows[i].format).c_str(), framesToMs(frames)));
        const float t = static_cast<float>(frames - rows[i].range.min) /
                        static_cast<float>(std::max(1, rows[i].range.max - rows[i].range.min));
        knobs_[i]->setPositionX(kTrackX - kTrackWidth / 2 + 8 + t * (kTrackWidth - 16));
    }
    const std::vector<GameBindings::Choice>& choices = b.choices();
    for (std::size_t i = 0; i < choices.size() && i < keyTexts_.size(); ++i) {
        const bool waitKey =
            capture_ && capture_->command == choices[i].command && capture_->slot == Slot::Key;
        const bool waitPad =
            capture_ && capture_->command == choices[i].command && capture_->slot == Slot::Pad;
        if (keyTexts_[i]) keyTexts_[i]->setString(waitKey ? "..." : displayName(choices[i].key));
        if (padTexts_[i]) padTexts_[i]->setString(waitPad ? "..." : displayName(choices[i].pad));
    }
}

std::string Controls::slotText(int tag) const {
    const int row = tag >= kTagPadSlot ? tag - kTagPadSlot : tag - kTagKeySlot;
    const auto& texts = tag >= kTagPadSlot ? padTexts_ : keyTexts_;
    if (row < 0 || row >= static_cast<int>(texts.size()) || !texts[row]) return {};
    return texts[row]->getString();
}

std::string Controls::valueText(int row) const {
    return row >= 0 && row < static_cast<int>(values_.size()) ? values_[row]->getString() : std::string();
}

void Controls::say(const std::string& s) {
    if (message_) message_->setString(s);
}

// ------------------------------------------------------------------ changes

void Controls::adjust(int row, int delta) {
    if (row < 0 || row >= static_cast<int>(timingRows().size())) return;
    setTiming(row, GameBindings::instance().timing().*timingRows()[row].value + delta);
}

void Controls::setTiming(int row, int frames) {
    if (row < 0 || row >= static_cast<int>(timingRows().size())) return;
    endCapture();
    KeyTiming timing = GameBindings::instance().timing();
    timing.*timingRows()[row].value = frames;
    GameBindings::instance().setTiming(timing);
    ControlSettings::write();
    playSound(kClickSound);
    say(localized("controls_saved"));
    refresh();
}

void Controls::startCapture(GameCommand command, Slot slot) {
    capture_ = Capture{command, slot};
    focus_.deactivate();
    playSound(kClickSound);
    say(KaUtil::string_format(
        localized(slot == Slot::Key ? "controls_press_key" : "controls_press_pad").c_str(),
        commandCaption(command).c_str()));
    refresh();
}

void Controls::finishCapture(const std::string& name) {
    const Capture c = *capture_;
    endCapture();
    GameBindings& b = GameBindings::instance();
    if (b.rebind(c.command, c.slot, name)) {
        ControlSettings::write();
        playSound(kClickSound);
        say(localized("controls_saved"));
    } else if (GameBindings::isReserved(name)) {
        say(KaUtil::string_format(localized("controls_reserved").c_str(), displayName(name).c_str()));
    } else {
        const std::vector<GameCommand> holders = b.commandsFor(name);
        say(holders.empty()
                ? std::string()
                : KaUtil::string_format(localized("controls_taken").c_str(), displayName(name).c_str(),
                                        commandCaption(holders.front()).c_str()));
    }
    refresh();
}

void Controls::restoreDefaults() {
    endCapture();
    GameBindings::instance().reset();
    ControlSettings::write();
    playSound(kClickSound);
    say(localized("controls_defaults"));
    refresh();
}

void Controls::goBack() {
    endCapture();
    replaceSlideScene(this, GameList::returnScene("controls"));
    playSound(kClickSound);
}

// ------------------------------------------------------------------ keys and touches

void Controls::endCapture() {
    if (!capture_) return;
    capture_.reset();
    if (isRunning()) focus_.activate();
}

// Only while a slot waits: the focus has the keys otherwise.
bool Controls::onKeyDown(const std::string& name) {
    if (!capture_) return false;
    // Escape (or the controller's Back) keeps the slot; a name of the other kind is ignored.
    if (name == "escape" || name == "pad_back") {
        endCapture();
        say(localized("controls_help"));
        refresh();
    } else if (GameBindings::isPadName(name) == (capture_->slot == Slot::Pad)) {
        finishCapture(name);
    }
    return true;
}

bool Controls::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 p = designRoot->convertTouchToNodeSpace(touch);
    for (int i = 0; i < static_cast<int>(timingRows().size()); ++i) {
        engine::Node* track = designRoot->getChildByTag(kTagTrack + i);
        if (!track) continue;
        const engine::Vec2 pos = track->getPosition();
        if (std::fabs(p.y - pos.y) > 22 || std::fabs(p.x - pos.x) > kTrackWidth / 2 + 10) continue;
        const KeyTiming::Range r = timingRows()[i].range;
        const float t = std::clamp((p.x - (pos.x - kTrackWidth / 2 + 8)) / (kTrackWidth - 16), 0.0f, 1.0f);
        setTiming(i, r.min + static_cast<int>(std::lround(t * static_cast<float>(r.max - r.min))));
        return true;
    }
    return false;
}
