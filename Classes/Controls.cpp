/*
 * Builds the controls page and turns presses, keys and taps into changes of GameBindings. init()
 * makes the fixed parts once, while showTab() throws away and rebuilds the children of content_
 * for the chosen tab. A change goes to GameBindings first, then to the store through
 * ControlSettings::write(), and refresh() then repaints the texts and knobs from GameBindings, so
 * the page keeps no copy of the values. capture_ marks a slot that waits for a name: it decides
 * what onKeyDown() does with a key, and the focus is switched off while it is set. endCapture() is
 * the common way out of that state.
 */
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
using C = GameCommand;

const engine::Color3B kGold(255, 211, 8);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kSoft(170, 180, 230);
const engine::Color3B kStroke(20, 22, 48);

constexpr float kTitleY = 808, kMessageY = 756;
// Tab centres lie kTabStep apart around x 320; rows are laid out downwards from their top value by
// their step.
constexpr float kTabY = 690, kTabStep = 150, kPanelY = 402;
constexpr float kTimingTop = 560, kTimingStep = 96;
constexpr float kHeaderY = 620, kKeysTop = 578, kKeysStep = 50;
// The minus and plus buttons sit 106 to either side of the track's centre, which leaves room for
// the track's tap area between them.
constexpr float kCaptionX = 40, kMinusX = 318, kTrackX = 424, kPlusX = 530;
constexpr float kKeyX = 400, kPadX = 552;
constexpr float kTrackWidth = 150;

// Both tables are indexed by Tab, so their order must follow the enum. The empty entry belongs to
// the timing tab, for which buildKeys() is not called.
const char* const kTabCaptions[Controls::kTabCount] = {"controls_tab_timing", "controls_tab_blocks",
                                                       "controls_tab_bricks", "controls_tab_1010"};
const char* const kTabGames[Controls::kTabCount] = {"", "controls_games_blocks", "controls_games_bricks",
                                                    "controls_games_1010"};

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }
std::string localized(const char* key) { return KALocalizedString(key, nullptr); }
std::string font() { return localized("font_text"); }

// Counts 60 frames to the second and rounds to the nearest millisecond: 10 frames give 166.67,
// shown as 167.
int framesToMs(int frames) { return static_cast<int>(std::lround(frames * 1000.0 / 60.0)); }

// "DROP / LAUNCH / PLACE".
std::string captions(const std::vector<GameCommand>& commands) {
    std::string joined;
    for (GameCommand c : commands) joined += (joined.empty() ? "" : " / ") + Controls::commandCaption(c);
    return joined;
}

}  // namespace

// Each row carries a pointer to its KeyTiming member, so building, painting, stepping and sliding
// all work from this one table. A row's index is also its tag offset, and the tag bases are 10
// apart, so more than ten rows would run into the next base.
const std::vector<Controls::TimingRow>& Controls::timingRows() {
    static const std::vector<TimingRow> rows = {
        {"controls_first_delay", "controls_ms", &KeyTiming::firstDelay, KeyTiming::kFirstDelay},
        {"controls_repeat", "controls_ms", &KeyTiming::repeat, KeyTiming::kRepeat},
        {"controls_soft_drop", "controls_per_row", &KeyTiming::softDrop, KeyTiming::kSoftDrop},
    };
    return rows;
}

// The order here is the order on screen, and the index becomes the offset from kTagKeySlot and
// kTagPadSlot. Those bases are 20 apart, which limits a tab to 20 commands.
std::vector<GameCommand> Controls::tabCommands(int tab) {
    switch (tab) {
        case kTabBlocks:
            return {C::Left, C::Right, C::SoftDrop, C::Rotate, C::RotateBack, C::Drop, C::Hold, C::Pause};
        case kTabBricks: return {C::Left, C::Right, C::Launch, C::FineAim, C::Pause};
        case kTabTenTen: return {C::Left, C::Right, C::Up, C::Down, C::Place, C::PutBack, C::Pause};
        default: return {};
    }
}

unsigned Controls::tabGroup(int tab) {
    switch (tab) {
        case kTabBlocks: return kGroupBlocks;
        case kTabBricks: return kGroupBricks;
        case kTabTenTen: return kGroupTenTen;
        default: return 0;
    }
}

// The order matters: content_, the tabs and the two fixed buttons must exist before showTab(),
// which fills the first and gives the others to the focus. Pictures that fail to load are skipped
// and the page is still built.
bool Controls::init() {
    if (!Common::init()) return false;
    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("option_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    engine::TextLabel* title = text(localized("controls_title"), 44, 600, engine::TextHAlign::Center, kGold);
    title->setPosition(320, kTitleY);
    designRoot->addChild(title, 2);
    message_ = text(localized("controls_help"), 20, 600, engine::TextHAlign::Center, kWhite, 2);
    message_->setPosition(320, kMessageY);
    designRoot->addChild(message_.get(), 2);
    if (engine::Sprite* panel = engine::Sprite::create(image("controls_page.png"))) {
        panel->setPosition(320, kPanelY);
        designRoot->addChild(panel, 0);
    }
    content_ = engine::Node::create();
    designRoot->addChild(content_.get(), 2);

    buildTabs();
    if (KaButton* b = plateButton(
            nullptr, "", 190, 110, kTagDefaults, [this] { restoreDefaults(); }, designRoot))
        fixedButtons_.emplace_back(b);
    if (KaButton* b = plateButton(
            nullptr, "", 450, 110, kTagDone, [this] { goBack(); }, designRoot))
        fixedButtons_.emplace_back(b);
    focus_.attach(designRoot, 10);
    focus_.setBack([this] { goBack(); });
    showTab(kTabBlocks);
    setTouchEnabled(true);
    setLocalBanner(this, &Common::moveToLink);
    return true;
}

void Controls::onEnter() {
    Common::onEnter();
    GameStatus::getInstance()->currentScene = kSceneControls;
    // The registration lives only between onEnter() and onExit(), so the page gets no keys while
    // it is off stage. onExit() undoes the two steps in reverse order.
    keyRegistration_.emplace(this);
    focus_.activate();  // before the page: it hears the keys first unless a slot waits
}

void Controls::onExit() {
    focus_.deactivate();
    keyRegistration_.reset();
    Common::onExit();
}

// The box is 1.4 times the font size high for each line, so the two-line message at size 20 gets
// 56. Width and height are fixed, and the text is centred vertically in them.
engine::TextLabel* Controls::text(const std::string& s, float size, float width, engine::TextHAlign align,
                                  const engine::Color3B& colour, int lines) {
    engine::TextLabel* label = engine::TextLabel::create(
        s, font(), size, engine::Size(width, size * 1.4f * static_cast<float>(lines)), align,
        engine::TextVAlign::Center);
    label->setFontFillColor(colour);
    label->enableStroke(kStroke, 3);
    return label;
}

// A button: `plate` is a plain plate ("controls_slot") the caption is written on, or null for the
// localized pill of `tag` (Done, Defaults), which carries its own caption.
KaButton* Controls::plateButton(const char* plate, const std::string& caption, float x, float y, int tag,
                                std::function<void()> action, engine::Node* parent,
                                engine::RefPtr<engine::TextLabel>* label) {
    std::string normal, pressed;
    if (plate) {
        normal = image((std::string(plate) + ".png").c_str());
        pressed = image((std::string(plate) + "_on.png").c_str());
    } else {
        // Without a plate, any tag other than kTagDone gets the Defaults picture, so a further
        // pill needs its own case here.
        const char* key = tag == kTagDone ? "bt_done" : "bt_defaults";
        normal = addImageSuffix(KALocalizedString((std::string(key) + ".png").c_str(), nullptr), "Images/");
        pressed =
            addImageSuffix(KALocalizedString((std::string(key) + "_on.png").c_str(), nullptr), "Images/");
    }
    // Returns null when the button can't be made; nothing is added to the parent then and `label`
    // stays untouched, so callers must allow for both.
    KaButton* button = KaButton::create(this, normal, pressed, std::move(action), KaButton::kTypeImage);
    if (!button) return nullptr;
    button->setPosition(x, y);
    parent->addChild(button, 3, tag);
    if (plate) {
        const engine::Size size = button->getContentSize();
        engine::TextLabel* t = text(caption, 22, size.width - 8, engine::TextHAlign::Center, kWhite);
        t->setPosition(size.width / 2, size.height / 2 + 2);
        button->addChild(t, 1);
        // Hands the caption to the caller, who can then change it later; the key slots are created
        // empty and filled by refresh() this way.
        if (label) *label = t;
    }
    return button;
}

void Controls::buildTabs() {
    if (engine::Sprite* mark = engine::Sprite::create(image("controls_tab_mark.png"))) {
        designRoot->addChild(mark, 2);
        tabMark_ = mark;
    }
    for (int t = 0; t < kTabCount; ++t) {
        // With four tabs the offsets are -1.5, -0.5, 0.5 and 1.5 steps, which puts the centres at
        // x 95, 245, 395 and 545.
        const float x = 320 + kTabStep * (static_cast<float>(t) - 1.5f);
        if (KaButton* b = plateButton(
                "controls_tab", localized(kTabCaptions[t]), x, kTabY, kTagTab + t, [this, t] { showTab(t); },
                designRoot))
            tabs_.emplace_back(b);
    }
}

void Controls::showTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    // The check for empty content is for the first call from init(): tab_ already starts as
    // kTabBlocks, so comparing tabs alone would leave the page blank.
    const bool turned = tab != tab_ || content_->getChildren().empty();
    // Ends the wait before the rows change, as the waiting command may have no row on the new tab.
    endCapture();
    if (tab != tab_ && isRunning()) playSound(kClickSound);
    tab_ = tab;
    if (turned) {
        // The lists must be emptied together with the nodes. refresh() walks them by index, and
        // their being empty is what makes it skip the timing part on a key tab and the slot part
        // on the timing tab.
        content_->removeAllChildren(true);
        values_.clear();
        knobs_.clear();
        keyTexts_.clear();
        padTexts_.clear();
        rows_.clear();
        tab == kTabTiming ? buildTimings() : buildKeys(tab);
    }
    if (tabMark_ && tab < static_cast<int>(tabs_.size())) tabMark_->setPosition(tabs_[tab]->getPosition());
    // Comes after the rebuild, because the focus list is gathered from the children content_ has
    // now.
    refocus(tab < static_cast<int>(tabs_.size()) ? tabs_[tab].get() : nullptr);
    refresh();
}

// The focus in reading order: the tabs, the tab's buttons, Defaults and Done.
void Controls::refocus(engine::Node* current) {
    // Read before the list is cleared, so a frame that was visible is shown again and a hidden one
    // stays hidden.
    const bool shown = focus_.isShown();
    focus_.clear();
    for (auto& t : tabs_) focus_.add(t.get());
    // Labels, tracks and knobs are children too; the cast lets only the buttons into the focus.
    for (engine::Node* child : content_->getChildren())
        if (auto* b = dynamic_cast<KaButton*>(child)) focus_.add(b);
    for (auto& b : fixedButtons_) focus_.add(b.get());
    if (current) focus_.setCurrent(current);
    if (shown) focus_.show();
}

void Controls::buildTimings() {
    const std::vector<TimingRow>& rows = timingRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const float y = kTimingTop - kTimingStep * static_cast<float>(i);
        engine::TextLabel* caption =
            text(localized(rows[i].caption), 24, 250, engine::TextHAlign::Left, kWhite);
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(kCaptionX, y + 12);
        content_->addChild(caption, 2);
        engine::TextLabel* value = text("", 22, 250, engine::TextHAlign::Left, kGold);
        value->setAnchorPoint({0, 0.5f});
        value->setPosition(kCaptionX, y - 16);
        content_->addChild(value, 2);
        values_.emplace_back(value);

        // The lambdas keep the row index rather than a value, so each press steps from the timing
        // in force at that moment.
        plateButton(
            "controls_step", "-", kMinusX, y, kTagMinus + i, [this, i] { adjust(i, -1); }, content_.get());
        plateButton(
            "controls_step", "+", kPlusX, y, kTagPlus + i, [this, i] { adjust(i, +1); }, content_.get());
        if (engine::Sprite* track = engine::Sprite::create(image("controls_track.png"))) {
            track->setPosition(kTrackX, y);
            // The tag lets onTouchBegan() find the track again. Without the picture there is no
            // such node, and the row can be changed only with its two buttons.
            content_->addChild(track, 2, kTagTrack + i);
        }
        engine::Sprite* knob = engine::Sprite::create(image("controls_knob.png"));
        // An empty sprite stands in for a missing picture, so knobs_ keeps one entry per row;
        // refresh() uses the index from values_ on knobs_ without a further check.
        if (!knob) knob = engine::Sprite::create();
        knob->setPosition(kTrackX, y);
        content_->addChild(knob, 3);
        knobs_.emplace_back(knob);
    }
}

void Controls::buildKeys(int tab) {
    engine::TextLabel* games = text(localized(kTabGames[tab]), 18, 300, engine::TextHAlign::Left, kGold);
    games->setAnchorPoint({0, 0.5f});
    games->setPosition(kCaptionX, kHeaderY);
    content_->addChild(games, 2);
    for (auto [key, x] : {std::pair{"controls_key", kKeyX}, std::pair{"controls_pad", kPadX}}) {
        engine::TextLabel* header = text(localized(key), 18, 150, engine::TextHAlign::Center, kGold);
        header->setPosition(x, kHeaderY);
        content_->addChild(header, 2);
    }
    rows_ = tabCommands(tab);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const GameCommand command = rows_[i];
        const float y = kKeysTop - kKeysStep * static_cast<float>(i);
        // A command that belongs to every group gets a note under its caption, so the caption
        // moves up by 8 to make room.
        const bool shared = GameBindings::gamesOf(command) == kGroupAll;
        engine::TextLabel* caption = text(commandCaption(command), 24, 250, engine::TextHAlign::Left, kWhite);
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(kCaptionX, shared ? y + 8 : y);
        content_->addChild(caption, 2);
        if (shared) {
            engine::TextLabel* note =
                text(localized("controls_all_games"), 15, 250, engine::TextHAlign::Left, kSoft);
            note->setAnchorPoint({0, 0.5f});
            note->setPosition(kCaptionX, y - 14);
            content_->addChild(note, 2);
        }
        // An entry is added before its button is made, so the row numbers stay right even if the
        // button fails; the entry is then null, which refresh() and slotText() check. The address
        // of back() is used only during the call, so later growth of the vector does no harm.
        keyTexts_.emplace_back();
        padTexts_.emplace_back();
        plateButton(
            "controls_slot", "", kKeyX, y, kTagKeySlot + i,
            [this, command] { startCapture(command, Slot::Key); }, content_.get(), &keyTexts_.back());
        plateButton(
            "controls_slot", "", kPadX, y, kTagPadSlot + i,
            [this, command] { startCapture(command, Slot::Pad); }, content_.get(), &padTexts_.back());
    }
}

// Only spaces are replaced and the case is kept, unlike in ControlSettings::storeKey(), so the
// localized keys must match the command's name in its own case.
std::string Controls::commandCaption(GameCommand command) {
    std::string key = std::string("controls_cmd_") + GameBindings::name(command);
    for (char& c : key)
        if (c == ' ') c = '_';
    return localized(key.c_str());
}

std::string Controls::displayName(const std::string& name) {
    // The prefix "pad_dp" is six characters long, so "pad_dpleft" leaves "left". A direction other
    // than left, up or right gets the down arrow.
    if (name.rfind("pad_dp", 0) == 0) {
        const std::string way = name.substr(6);
        const char* arrow = way == "left"    ? "\u2190"
                            : way == "up"    ? "\u2191"
                            : way == "right" ? "\u2192"
                                             : "\u2193";
        return localized("pad_dpad") + std::string(" ") + arrow;
    }
    if (name == "pad_lefttrigger") return localized("pad_lt");
    if (name == "pad_righttrigger") return localized("pad_rt");
    if (name == "pad_leftshoulder") return localized("pad_lb");
    if (name == "pad_rightshoulder") return localized("pad_rb");
    // Drops the four characters of "pad_" from the remaining controller names; keyboard names are
    // kept whole. Both are then shown in capitals.
    std::string shown = GameBindings::isPadName(name) ? name.substr(4) : name;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

void Controls::refresh() {
    const GameBindings& b = GameBindings::instance();
    const std::vector<TimingRow>& rows = timingRows();
    for (std::size_t i = 0; i < rows.size() && i < values_.size(); ++i) {
        const int frames = b.timing().*rows[i].value;
        values_[i]->setString(KaUtil::string_format(localized(rows[i].format).c_str(), framesToMs(frames)));
        // The value's place in its range, from 0 to 1. The lower bound of 1 on the divisor avoids
        // dividing by zero if a range holds a single value.
        const float t = static_cast<float>(frames - rows[i].range.min) /
                        static_cast<float>(std::max(1, rows[i].range.max - rows[i].range.min));
        // The knob's centre stays 8 inside each end of the track, so it travels 134 of the 150,
        // from x 357 to 491. onTouchBegan() reverses this formula, so the two must change
        // together.
        knobs_[i]->setPositionX(kTrackX - kTrackWidth / 2 + 8 + t * (kTrackWidth - 16));
    }
    for (std::size_t i = 0; i < rows_.size() && i < keyTexts_.size(); ++i) {
        const GameCommand command = rows_[i];
        // Command and slot must both match, so only the one waiting text shows the dots while its
        // neighbour keeps its name.
        const bool waitKey = capture_ && capture_->command == command && capture_->slot == Slot::Key;
        const bool waitPad = capture_ && capture_->command == command && capture_->slot == Slot::Pad;
        if (keyTexts_[i])
            keyTexts_[i]->setString(waitKey ? "..." : displayName(b.boundName(command, Slot::Key)));
        if (padTexts_[i])
            padTexts_[i]->setString(waitPad ? "..." : displayName(b.boundName(command, Slot::Pad)));
    }
}

// The tab's own buttons are children of content_, while the tabs, Defaults and Done hang on
// designRoot, so both are searched. Gives null for an unknown tag or one of another tab.
KaButton* Controls::button(int tag) const {
    if (auto* b = dynamic_cast<KaButton*>(content_->getChildByTag(tag))) return b;
    return dynamic_cast<KaButton*>(designRoot->getChildByTag(tag));
}

// Tags from kTagPadSlot up mean the controller column and lower ones the key column. A row outside
// the tab shown, or one without a text, gives an empty string.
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
    // Changes one member of a copy and hands the whole timing back, so the other two values stay
    // as they are. refresh() then reads the result from GameBindings and shows what was really
    // kept, not what was asked for.
    timing.*timingRows()[row].value = frames;
    GameBindings::instance().setTiming(timing);
    ControlSettings::write();
    playSound(kClickSound);
    say(localized("controls_saved"));
    refresh();
}

// Pressing another slot while one waits simply moves the wait there. The old offer must go with
// it, or the first press of that name would swap for the new slot without asking.
void Controls::startCapture(GameCommand command, Slot slot) {
    capture_ = Capture{command, slot};
    swapOffer_.clear();
    focus_.deactivate();
    playSound(kClickSound);
    say(KaUtil::string_format(
        localized(slot == Slot::Key ? "controls_press_key" : "controls_press_pad").c_str(),
        commandCaption(command).c_str()));
    refresh();
}

// Needs a waiting slot, since capture_ is read without a check; onKeyDown() calls it only then.
void Controls::finishCapture(const std::string& name) {
    // A copy, because endCapture() empties capture_ while the command and slot are still needed.
    const Capture c = *capture_;
    GameBindings& b = GameBindings::instance();
    if (!swapOffer_.empty() && name == swapOffer_) {
        // The old name and the holders must be read before the swap, which changes both; the
        // message tells which commands now have the old name.
        const std::string old = b.boundName(c.command, c.slot);
        const std::vector<GameCommand> holders = b.holdersOf(name, c.command);
        endCapture();
        if (b.swap(c.command, c.slot, name)) {
            ControlSettings::write();
            playSound(kClickSound);
            say(KaUtil::string_format(localized("controls_swapped").c_str(), captions(holders).c_str(),
                                      displayName(old).c_str()));
        } else {
            say(KaUtil::string_format(localized("controls_taken").c_str(), displayName(name).c_str(),
                                      captions(holders).c_str()));
        }
        refresh();
        return;
    }
    switch (b.rebind(c.command, c.slot, name)) {
        case GameBindings::Outcome::Bound:
        case GameBindings::Outcome::Unchanged:
            endCapture();
            ControlSettings::write();
            playSound(kClickSound);
            say(localized("controls_saved"));
            break;
        case GameBindings::Outcome::Reserved:
            endCapture();
            say(KaUtil::string_format(localized("controls_reserved").c_str(), displayName(name).c_str()));
            break;
        // Leaves the slot waiting and the message as it was.
        case GameBindings::Outcome::WrongKind: return;
        case GameBindings::Outcome::Taken: {
            // The slot keeps waiting: the same name again swaps, another name is tried afresh.
            swapOffer_ = name;
            // An offer already made is replaced by the new name. Pressing X, then Y, then X again,
            // all of them taken, therefore makes three offers and no swap; only the same name
            // twice running swaps.
            const char* key = c.slot == Slot::Key ? "controls_taken_swap" : "controls_taken_swap_pad";
            say(KaUtil::string_format(localized(key).c_str(), displayName(name).c_str(),
                                      captions(b.holdersOf(name, c.command)).c_str(),
                                      displayName(name).c_str()));
            break;
        }
    }
    refresh();
}

void Controls::restoreDefaults() {
    // Ends the wait first, so that the refresh below paints every slot with its name and none with
    // the dots.
    endCapture();
    GameBindings::instance().reset();
    ControlSettings::write();
    playSound(kClickSound);
    say(localized("controls_defaults"));
    refresh();
}

// Nothing is saved here, because each change has already been written when it was made.
void Controls::goBack() {
    endCapture();
    replaceSlideScene(this, GameList::returnScene("controls"));
    playSound(kClickSound);
}

// ------------------------------------------------------------------ keys and touches

void Controls::endCapture() {
    swapOffer_.clear();
    if (!capture_) return;
    capture_.reset();
    // Off stage the focus stays inactive; onEnter() activates it when the page comes on.
    if (isRunning()) focus_.activate();
}

// While a slot waits: every key. Otherwise only what the focus leaves: the tabs' turns.
bool Controls::onKeyDown(const std::string& name) {
    if (!capture_) {
        if (name == "pageup" || name == "pad_leftshoulder") {
            // Adding kTabCount before taking 1 away keeps the number from going negative: from tab
            // 0 this gives 3 % 4, the last tab.
            showTab((tab_ + kTabCount - 1) % kTabCount);
            return true;
        }
        if (name == "pagedown" || name == "pad_rightshoulder") {
            showTab((tab_ + 1) % kTabCount);
            return true;
        }
        return false;
    }
    // Escape (or the controller's Back) keeps the slot; a name of the other kind is ignored.
    if (name == "escape" || name == "pad_back") {
        endCapture();
        say(localized("controls_help"));
        refresh();
    } else if (GameBindings::isPadName(name) == (capture_->slot == Slot::Pad)) {
        finishCapture(name);
    }
    // A waiting slot reports even an ignored key as handled, so Page Up, for example, can't turn
    // the tabs meanwhile: it is offered to a key slot and ignored by a controller slot.
    return true;
}

bool Controls::onTouchBegan(engine::Touch* touch) {
    if (tab_ != kTabTiming) return false;
    const engine::Vec2 p = designRoot->convertTouchToNodeSpace(touch);
    for (int i = 0; i < static_cast<int>(timingRows().size()); ++i) {
        engine::Node* track = content_->getChildByTag(kTagTrack + i);
        if (!track) continue;
        const engine::Vec2 pos = track->getPosition();
        // The tap area reaches 22 above and below the track's centre and 85 to each side, a little
        // past the ends, so the extremes are easy to hit.
        if (std::fabs(p.y - pos.y) > 22 || std::fabs(p.x - pos.x) > kTrackWidth / 2 + 10) continue;
        const KeyTiming::Range r = timingRows()[i].range;
        // Taps beyond the knob's travel count as its nearest end. A tap at x 424 gives (424 - 357)
        // / 134 = 0.5, which in a range from 2 to 22 would set 12.
        const float t = std::clamp((p.x - (pos.x - kTrackWidth / 2 + 8)) / (kTrackWidth - 16), 0.0f, 1.0f);
        setTiming(i, r.min + static_cast<int>(std::lround(t * static_cast<float>(r.max - r.min))));
        return true;
    }
    return false;
}
