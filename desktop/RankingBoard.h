#pragma once
// The rankings and achievements of the local game service (LocalGameService), shown over the
// screen that asked for them: a tab for each leaderboard (Classic, Hexa, bricks, 1010) with its top ten
// (place, player, score, date) and a tab with every achievement and the date it was earned.
// The player's name is shown under the list. Tabs and the close button are ModalPanel buttons
// (keys and controller too); Escape closes.
#include "ModalPanel.h"

#include <cstdint>

class KaRankingPanel;

class RankingBoard : public ModalPanel {
public:
    enum class Page { Classic, Hexa, Bricks, TenTen, Achievements };
    enum : int { kTabTag = 10, kCloseTag = 20, kListTag = 30 };  // tab i: kTabTag + i

    // Null when the screen is null or already shows a panel.
    static RankingBoard* show(Common* screen, Page page);
    // The page of a leaderboard id (AppSettings); Classic for an unknown one.
    static Page pageFor(const std::string& leaderboard);

    void showPage(Page page);
    Page page() const { return page_; }
    // The rows of the list on the page shown (for tests and the look).
    KaRankingPanel* list() const { return list_; }

    // "2026-12-25" in local time.
    static std::string dateText(std::int64_t secondsSinceEpoch);

private:
    bool build(Common* screen);
    void fillLeaderboard(const std::string& id);
    void fillAchievements();
    engine::Node* row(int index, float height);

    KaRankingPanel* list_ = nullptr;
    KaLabelTTF* title_ = nullptr;
    KaLabelTTF* empty_ = nullptr;
    Page page_ = Page::Classic;
};
