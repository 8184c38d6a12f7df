/*
 * Builds a panel of tabs over a screen and fills one list with either a leaderboard or the
 * achievements. show creates the board, build makes the parts that stay (background, title, tabs,
 * list, notice, player name, close button), and showPage exchanges the rows. Each tab calls
 * showPage again, which clears the list and reads LocalGameService anew through fillLeaderboard or
 * fillAchievements. The page number ties things together: it is the index of the tab, of its
 * caption key and of its focus item, so these orders must agree.
 */
#include "RankingBoard.h"

#include "AppSettings.h"
#include "Common.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLabelTTF.h"
#include "KaRankingList.h"
#include "KaRankingPanel.h"
#include "LocalGameService.h"
#include "PlayerName.h"

#include <engine/ColorLayer.h>

#include <ctime>

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGold(255, 211, 8);
const engine::Color3B kDim(150, 156, 190);
constexpr float kListLeft = 50, kListBottom = 206, kListWidth = 540, kListHeight = 520;
// Ten rows of 52 fill the list's height of 520 exactly, one for each entry a leaderboard can keep.
constexpr float kRowHeight = 52;

// In the order of RankingBoard::Page: build casts an index of this table to a page, so the two
// must change together.
const char* const kTabKeys[] = {"board_tab_classic", "board_tab_hexa", "board_tab_bricks", "board_tab_1010",
                                "board_tab_awards"};
constexpr int kTabCount = sizeof(kTabKeys) / sizeof(kTabKeys[0]);

struct AchievementRow {
    const char* key;  // its localized name
    // A pointer to the member instead of the id itself, so the id is read from the settings at the
    // time the page is filled.
    const std::string AppSettings::*id;
};
const AchievementRow kAchievements[] = {
    {"ach_A1", &AppSettings::achievementA1},   {"ach_A2", &AppSettings::achievementA2},
    {"ach_A3", &AppSettings::achievementA3},   {"ach_A4", &AppSettings::achievementA4},
    {"ach_A5", &AppSettings::achievementA5},   {"ach_A6", &AppSettings::achievementA6},
    {"ach_A7", &AppSettings::achievementA7},   {"ach_A8", &AppSettings::achievementA8},
    {"ach_A10", &AppSettings::achievementA10},
};

// A text placed by its left (align Left) or right edge (Right) at x, centred on y.
void place(engine::Node* parent, KaLabelTTF* label, float x, float y, engine::TextHAlign align) {
    // A null label is skipped, so callers can pass the result of text straight in.
    if (!label) return;
    const float w = label->getContentSize().width;
    // The position is the label's centre, hence half the width: a label 40 wide whose right edge
    // belongs at 400 is put at 380.
    label->setPosition(align == engine::TextHAlign::Left ? x + w / 2 : x - w / 2, y);
    parent->addChild(label, 1);
}

std::string localized(const char* key) { return KALocalizedString(key, nullptr); }

}  // namespace

std::string RankingBoard::dateText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be turned into a calendar date shows as a dash.
    if (!localtime_r(&t, &local)) return "-";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// leaderboardL11 needs no comparison: it falls through to Classic together with the unknown ids.
RankingBoard::Page RankingBoard::pageFor(const std::string& leaderboard) {
    const AppSettings& ids = AppSettings::get();
    if (leaderboard == ids.leaderboardL12) return Page::Hexa;
    if (leaderboard == ids.leaderboardL13) return Page::TenTen;
    if (leaderboard == ids.leaderboardBricks) return Page::Bricks;
    return Page::Classic;
}

RankingBoard* RankingBoard::show(Common* screen, Page page) {
    auto* board = new RankingBoard();
    // A failed build gives up the reference from new, so the caller has nothing to clean up.
    if (!board->build(screen)) {
        board->release();
        return nullptr;
    }
    board->showPage(page);
    board->focus().setCurrentIndex(static_cast<int>(page));  // the tabs are the first items
    board->addTo(screen);
    // Our own reference is given up only after addTo has put the board on the screen; the pointer
    // returned is not the caller's to release.
    board->release();
    return board;
}

bool RankingBoard::build(Common* screen) {
    // The one step that makes build fail. A background, title, list or notice that cannot be made
    // is left out, which is why the fill methods test list_ and empty_ before using them.
    if (!initPanel(screen)) return false;
    engine::Node* frame = content();
    if (engine::Sprite* bg = engine::Sprite::create(Common::addImageSuffix("board_bg.png"))) {
        bg->setPosition(320, 480);
        frame->addChild(bg, 0);
    }
    title_ = text(localized("board_title"), 40, 0, kGold);
    if (title_) {
        title_->setPosition(320, 832);
        frame->addChild(title_, 2);
    }
    // The tabs come before the close button because show uses the page number as the focus index.
    // Subtracting 2 centres the five tabs on 320: they stand at 96, 208, 320, 432 and 544.
    for (int i = 0; i < kTabCount; ++i) {
        const Page page = static_cast<Page>(i);
        addButton("board_tab", localized(kTabKeys[i]), 320 + 112.0f * (i - 2), 770, kTabTag + i,
                  [this, page] { showPage(page); });
    }
    list_ = KaRankingPanel::create(1.0f, engine::Size(kListWidth, kListHeight));
    if (list_) {
        list_->setEnableTouch(false);  // ten rows fit: nothing to scroll
        list_->setPosition(kListLeft, kListBottom);
        frame->addChild(list_, 2, kListTag);
    }
    // Made once here; the fill methods show or hide it for each page.
    empty_ = text(localized("board_empty"), 28, 460, kDim);
    if (empty_) {
        empty_->setPosition(320, kListBottom + kListHeight / 2);
        frame->addChild(empty_, 3);
    }
    std::string player = localized("board_player");
    // The translated text marks the place of the name with %s. It is replaced as plain text, not
    // used as a format, so a percent sign in the name does no harm; without the marker the name
    // follows after a space.
    const size_t at = player.find("%s");
    if (at != std::string::npos)
        player.replace(at, 2, PlayerName::current());
    else
        player += " " + PlayerName::current();
    if (KaLabelTTF* name = text(player, 24, 520, kWhite, kNameFont)) {
        name->setPosition(320, 172);
        frame->addChild(name, 2);
    }
    addButton("popup_bt", localized("board_close"), 320, 116, kCloseTag, [this] { close(); });
    focus().setBack([this] { close(); });
    return true;
}

engine::Node* RankingBoard::row(int index, float height) {
    engine::Node* r = engine::Node::create();
    r->setContentSize(engine::Size(kListWidth, height));
    r->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Even indexes, the first row among them, get a faint white band (alpha 22 of 255) at order 0,
    // below the texts that place adds at order 1.
    if (index % 2 == 0) {
        engine::ColorLayer* band =
            engine::ColorLayer::create(engine::Color4B(255, 255, 255, 22), kListWidth, height);
        r->addChild(band, 0);
    }
    return r;
}

// Rows are not kept between calls, so choosing the page already shown reads its records again.
void RankingBoard::showPage(Page page) {
    page_ = page;
    const int selected = static_cast<int>(page);
    for (KaButton* b : buttons()) {
        if (b->getTag() < kTabTag || b->getTag() > kTabTag + 3) continue;
        for (engine::Node* child : b->getChildren())
            if (auto* caption = dynamic_cast<KaLabelTTF*>(child))
                caption->setFontFillColor(b->getTag() - kTabTag == selected ? kGold : kWhite);
    }
    if (title_)
        title_->setString(localized(page == Page::Achievements ? "board_achievements" : "board_title"));
    // The old rows must go first, since both fill methods only add.
    if (list_) list_->removeAllRankChild();
    const AppSettings& ids = AppSettings::get();
    switch (page) {
        case Page::Classic: fillLeaderboard(ids.leaderboardL11); break;
        case Page::Hexa: fillLeaderboard(ids.leaderboardL12); break;
        case Page::TenTen: fillLeaderboard(ids.leaderboardL13); break;
        case Page::Bricks: fillLeaderboard(ids.leaderboardBricks); break;
        case Page::Achievements: fillAchievements(); break;
    }
    if (list_) list_->getList()->setPositionY(0);
}

void RankingBoard::fillLeaderboard(const std::string& id) {
    const std::vector<LocalGameService::Entry> entries = LocalGameService::leaderboard(id);
    // Set before the list is tested, so the notice is right even when there is no list.
    if (empty_) empty_->setVisible(entries.empty());
    if (!list_) return;
    const float y = kRowHeight / 2;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LocalGameService::Entry& e = entries[i];
        engine::Node* r = row(int(i), kRowHeight);
        const engine::Color3B colour = i == 0 ? kGold : kWhite;
        // Place, score and date are set by their right edges (44, 400 and 528) so that numbers of
        // different lengths line up; the name runs rightwards from 62.
        place(r, text(std::to_string(i + 1), 26, 0, colour), 44, y, engine::TextHAlign::Right);
        place(r, text(e.player, 24, 0, colour, kNameFont), 62, y, engine::TextHAlign::Left);
        place(r, text(std::to_string(e.score), 26, 0, colour), 400, y, engine::TextHAlign::Right);
        place(r, text(dateText(e.date), 18, 0, kDim), 528, y, engine::TextHAlign::Right);
        list_->addRankChild(r, 0, int(i) + 1);
    }
}

void RankingBoard::fillAchievements() {
    // This page has no empty state: achievements not yet earned get a row as well.
    if (empty_) empty_->setVisible(false);
    if (!list_) return;
    const AppSettings& ids = AppSettings::get();
    // The rows share the list's height, 520 / 9 or about 57.8 for the nine achievements, so
    // another entry in the table makes them lower instead of overflowing the list.
    const float height = kListHeight / static_cast<float>(std::size(kAchievements));
    int i = 0;
    for (const AchievementRow& a : kAchievements) {
        // A date of 0 means not earned, and it decides the colours as well as the text on the
        // right.
        const std::int64_t date = LocalGameService::earnedDate(ids.*a.id);
        engine::Node* r = row(i, height);
        const engine::Color3B colour = date != 0 ? kGold : kDim;
        place(r, text(localized(a.key), 24, 0, colour), 16, height / 2, engine::TextHAlign::Left);
        place(r,
              text(date != 0 ? dateText(date) : localized("board_not_earned"), 20, 0,
                   date != 0 ? kWhite : kDim),
              528, height / 2, engine::TextHAlign::Right);
        // The list gets a number counted from 1, while row has already used the index counted from
        // 0 for its band.
        list_->addRankChild(r, 0, ++i);
    }
}
