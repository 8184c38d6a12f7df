#pragma once
// The game's door to the phone's services: commands with one argument string for the host
// (fields inside an argument are joined by "/--/"), the network state, links and the rating
// dialog. Goes to the bridge the host installed (HostBridge).
// One instance, created on first use; GL thread only.

#include <engine/ActionInstant.h>

#include <initializer_list>
#include <string>

class KaLib {
public:
    static KaLib* getInstance();

    // Sends `command` with `argument`. `senderTag` is the calling screen's tag; it is not sent.
    void KaProc(const std::string& command, int senderTag, const std::string& argument);
    // Asks the host to open an http or https address, and on a Java host also a store link
    // ("market://...", which the phone opens in its store); other addresses (they may come from
    // the promotion server) are refused and logged.
    void openUrl(const std::string& address);
    // Whether openUrl passes `address` on; `javaHost` selects the Java host's rule (a host that
    // opens store links).
    static bool isOpenable(const std::string& address, bool javaHost);
    // An address a browser may be handed: "http://" or "https://" (any case), a non-empty host,
    // and no blank or control character anywhere.
    static bool isWebAddress(const std::string& address);
    bool getNetworkState();
    // Shows the rating dialog. `message` is "text/--/later/--/rate now/--/cancel"; `callback`
    // is kept until the host answers and is then run once with an engine string holding the
    // answer ("REVIEWED" when the player chose to rate). A host that never answers keeps it.
    void KaRate(const std::string& message, engine::CallFuncWithObject* callback);

    // The command vocabulary.
    static constexpr const char* kInitGameCenter = "KA_InitGameCenter";
    static constexpr const char* kShowGameCenter = "KA_ShowGameCenter";
    static constexpr const char* kShowAchievement = "KA_ShowAchievement";
    static constexpr const char* kShowLeaderboard = "KA_ShowLeaderboard";
    static constexpr const char* kReportScore = "KA_ReportScore";
    static constexpr const char* kReportAchievement = "KA_ReportAchievement";
    static constexpr const char* kShowInterstitial = "KA_ShowInterstitial";
    static constexpr const char* kOpenUrl = "openURL";
    static constexpr const char* kFieldSeparator = "/--/";
    static constexpr const char* kReviewed = "REVIEWED";

    // Fields joined by "/--/".
    static std::string joinFields(std::initializer_list<std::string> fields);
    // The "KA_ReportScore" argument: leaderboard, then the score in decimal.
    static std::string scoreArgument(const std::string& leaderboard, int score);

private:
    KaLib() = default;
};
