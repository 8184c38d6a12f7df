#pragma once
// The values supplied with the app: game-service ids, the default promoted game's store page and
// the promotion server. One place, so a build for another store changes only this class.
// Read on the GL thread; the host may override the promotion server once, before the first scene.

#include <string>

class AppSettings {
public:
    static AppSettings& get();

    // Leaderboards: Classic, Hexa, 1010.
    std::string leaderboardL11 = "tessel_leaderboard_classic";
    std::string leaderboardL12 = "tessel_leaderboard_hexa";
    std::string leaderboardL13 = "tessel_leaderboard_1010";
    // The brick breaker's score: kept only by the desktop's local game service (the phone's game
    // service has no brick leaderboard; its rules keep only the stages' grades).
    std::string leaderboardBricks = "tessel_leaderboard_bricks";

    // Classic combo achievements.
    std::string achievementA1 = "tessel_achievement_combo_1";
    std::string achievementA2 = "tessel_achievement_combo_2";
    std::string achievementA3 = "tessel_achievement_combo_3";
    std::string achievementA4 = "tessel_achievement_combo_4";
    // Action stages with three stars: ten, twenty, forty; all 100 cleared; all 100 with three stars.
    std::string achievementA5 = "tessel_achievement_action_10_stars";
    std::string achievementA6 = "tessel_achievement_action_20_stars";
    std::string achievementA7 = "tessel_achievement_action_40_stars";
    std::string achievementA8 = "tessel_achievement_action_all_cleared";
    std::string achievementA10 = "tessel_achievement_action_all_stars";

    // Opened by the bottom banner of every screen.
    std::string defaultStorePage =
        "https://play.google.com/store/apps/details?id=com.lanternworks.rovozororev";

    // Base address of the cross-promotion server, without a trailing slash: the host's choice
    // (the desktop's --promo-url) when it made one, else the built-in address. Empty means there
    // is no server: the intro then skips the promotion request as if offline.
    std::string promotionServer() const;
    // The host option (engine::HostServices::option) that names the promotion server.
    static constexpr const char* kPromotionServerOption = "promotion-server";
    // The built-in address (none is built in); trailing slashes are dropped.
    void setBuiltInPromotionServer(const std::string& address) {
        builtInPromotionServer_ = withoutTrailingSlash(address);
    }

    static std::string withoutTrailingSlash(std::string address);

private:
    AppSettings() = default;
    std::string builtInPromotionServer_;
};
