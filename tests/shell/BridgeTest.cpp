/*
 * Sends commands, addresses and rating requests through KaLib and checks where they surface: in
 * the recorder, in the Info log lines and in the launcher's list. Which of these stays empty tells
 * a refused address from a dropped command or a headless run. The rating tests follow a call-back
 * from its handle to the single answer it may deliver. The launcher and the installed bridge are
 * set through static calls and so outlive a test, which is why the fixture or the test itself has
 * to put them back.
 */
#include "AppSettings.h"
#include "BridgeRecorder.h"
#include "DesktopBridge.h"
#include "FakeHostServices.h"
#include "HostBridge.h"
#include "KaLib.h"
#include "RatingCallbacks.h"
#include "ShellFixture.h"

#include <sys/stat.h>

namespace {

// Receives the rating answer the way the menu does: as the call-back's object.
class RatingTarget : public engine::Ref {
public:
    // Counts every call, even one with a null or wrongly typed object; the cast then yields null
    // and the marker text is stored, which no expected answer equals.
    void onAnswer(engine::Ref* object) {
        ++calls;
        auto* text = dynamic_cast<engine::String*>(object);
        answer = text ? text->getString() : "<not a string>";
    }
    int calls = 0;
    std::string answer;
};

class BridgeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        host.install();         // after the engine reset, which uninstalls host services
        host.headless = false;  // a windowed run: checked addresses reach the launcher
        target = new RatingTarget();
        // Records the address and reports success, so no browser starts. The lambda captures the
        // fixture, so it must not stay installed after the test.
        DesktopBridge::setLauncher([this](const std::string& address) {
            launched.push_back(address);
            return true;
        });
    }
    // Clears the launcher first, while the fixture it points to still exists, then gives up the
    // reference that new created in SetUp.
    void TearDown() override {
        DesktopBridge::setLauncher({});
        target->release();
        ShellFixture::TearDown();
    }
    // Each call-back made here points at the same target, so its call count is the sum over all of
    // them within a test.
    engine::CallFuncWithObject* newCallback() {
        return engine::CallFuncWithObject::create(target, &RatingTarget::onAnswer);
    }
    // Counts matching lines, not occurrences, and skips other priorities. Comparing the result
    // with 1 therefore catches a repeated line as well as a lost one.
    int infoLinesWith(const std::string& fragment) const {
        int n = 0;
        for (const LogLine& line : logLines)
            if (line.priority == engine::LogPriority::Info &&
                line.message.find(fragment) != std::string::npos)
                ++n;
        return n;
    }

    FakeHostServices host;
    BridgeRecorder recorder;
    RatingTarget* target = nullptr;
    // Filled only by the lambda from SetUp, so it says nothing once a test has replaced that
    // launcher.
    std::vector<std::string> launched;
};

TEST_F(BridgeTest, CommandsCarryTheirNameAndArgumentFormats) {
    KaLib* lib = KaLib::getInstance();
    const AppSettings& ids = AppSettings::get();
    lib->KaProc(KaLib::kInitGameCenter, kSceneMenu, "");
    lib->KaProc(KaLib::kReportScore, kSceneClassic, KaLib::scoreArgument(ids.leaderboardL11, 12345));
    lib->KaProc(KaLib::kReportAchievement, kSceneClassic, ids.achievementA1);
    lib->KaProc(KaLib::kShowLeaderboard, kSceneHexa, ids.leaderboardL12);
    const std::vector<BridgeRecorder::Command> expected = {
        {"KA_InitGameCenter", ""},
        {"KA_ReportScore", ids.leaderboardL11 + "/--/12345"},
        {"KA_ReportAchievement", ids.achievementA1},
        {"KA_ShowLeaderboard", ids.leaderboardL12},
    };
    // Compares the whole list, so an extra, missing or reordered command fails too.
    EXPECT_EQ(recorder.commands(), expected);
    // An empty field keeps its place: the separators on both sides of it end up adjacent, giving
    // "b/--//--/d", and the reader can still count four fields.
    EXPECT_EQ(KaLib::joinFields({"a", "b", "", "d"}), "a/--/b/--//--/d");
}

TEST_F(BridgeTest, EveryDesktopCommandIsOneInfoLineWithItsArgument) {
    KaLib::getInstance()->KaProc("KA_ShowInterstitial", kSceneHexa, "");
    KaLib::getInstance()->KaProc("KA_ReportScore", kSceneHexa, "board/--/7");
    EXPECT_EQ(infoLinesWith("command KA_ShowInterstitial \"\""), 1);
    EXPECT_EQ(infoLinesWith("command KA_ReportScore \"board/--/7\""), 1);
    // An argument from outside cannot start a second log line.
    KaLib::getInstance()->KaProc("KA_ReportAchievement", 0, "x\nI/TesselFree: forged");
    // The newline, byte 0x0a, must appear as the four visible characters \x0a, and the text after
    // it stays on the same line.
    EXPECT_EQ(infoLinesWith("command KA_ReportAchievement \"x\\x0aI/TesselFree: forged\""), 1);
    for (const LogLine& line : logLines) EXPECT_EQ(line.message.find('\n'), std::string::npos);
}

struct UrlCase {
    const char* address;
    bool opened;
};

class OpenUrl : public BridgeTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrl, OpensOnlyHttpAndHttpsAddresses) {
    const UrlCase& c = GetParam();
    KaLib::getInstance()->openUrl(c.address);
    if (c.opened) {
        // Stops the test here if nothing was launched, since the next line indexes the list.
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], c.address);
        EXPECT_TRUE(recorder.sent("openURL", c.address));
    } else {
        EXPECT_TRUE(launched.empty());
        EXPECT_TRUE(recorder.commands().empty()) << "a refused address is not sent to the host either";
        EXPECT_EQ(infoLinesWith("openURL refused"), 1);
    }
}

// The opened cases show that the scheme may be in capitals and that shell characters pass
// unchanged. The refused ones cover other schemes, a missing host, a missing slash, and a space or
// newline anywhere in the address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrl,
    ::testing::Values(UrlCase{"https://example.org/game?id=1&ref=menu", true},
                      UrlCase{"http://127.0.0.1:8080/", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                      UrlCase{"https://example.org/$(id);`id`&x=|y", true}, UrlCase{"", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"ftp://example.org/", false}, UrlCase{"http://", false},
                      UrlCase{"https:///path", false}, UrlCase{"http:/example.org", false},
                      UrlCase{"--help", false}, UrlCase{"https://example.org/a b", false},
                      UrlCase{"https://example.org/\n--x", false}, UrlCase{" https://example.org", false},
                      UrlCase{"market://details?id=x", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) {
        // Names come from the index, because addresses hold characters a test name may not
        // contain; the index also keeps them unique.
        return std::string(info.param.opened ? "Opened" : "Refused") + std::to_string(info.index);
    });

// The Java host opens store links itself, so "market://" passes there; the desktop has no store.
TEST(OpenUrlRule, StoreLinksPassOnlyOnTheJavaHost) {
    struct Case {
        const char* address;
        bool desktop, java;
    };
    const Case cases[] = {
        {"https://example.org/game", true, true},      {"market://details?id=com.example.game", false, true},
        {"MARKET://details?id=x", false, false},       {"market://", false, false},
        {"market://details?id=a b", false, false},     {"market://details?id=x\n", false, false},
        {"intent://details#Intent;end", false, false}, {"file:///sdcard/x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KaLib::isOpenable(c.address, false), c.desktop) << c.address;
        EXPECT_EQ(KaLib::isOpenable(c.address, true), c.java) << c.address;
    }
}

// KaProc does not go through openUrl, so this shows that the check also guards the command itself.
TEST_F(BridgeTest, OpenUrlCommandSentDirectlyIsCheckedToo) {
    KaLib::getInstance()->KaProc("openURL", 0, "file:///etc/shadow");
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(infoLinesWith("openURL refused"), 1);
}

TEST_F(BridgeTest, XdgOpenGetsTheAddressAsItsOnlyArgumentWithoutAShell) {
    DesktopBridge::setLauncher({});
    // A stand-in xdg-open first on PATH that writes its arguments, one per line.
    const std::string bin = root + "/bin";
    std::filesystem::create_directories(bin);
    const std::string out = root + "/args.txt";
    // The count line is written after all the arguments, so its presence means that the output is
    // complete.
    writeFile(bin + "/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out +
                                     "'; done\n"
                                     "printf 'count=%s\\n' \"$#\" >> '" +
                                     out + "'\n");
    chmod((bin + "/xdg-open").c_str(), 0755);
    const char* oldPath = getenv("PATH");
    // Copied to a string because setenv may invalidate the pointer getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    // If a shell expanded the backticks or the $(), id would run and create the file "pwned",
    // which the last check looks for.
    const std::string address =
        "https://example.org/x?a=1&b=`id>" + root + "/pwned`;c$(id>" + root + "/pwned)";
    KaLib::getInstance()->openUrl(address);
    setenv("PATH", savedPath.c_str(), 1);
    // The launcher does not wait for the browser; poll for the stand-in's output (not a timing
    // criterion: the loop only waits for the file, the check below is on its content).
    for (int i = 0; i < 500 && readFile(out).find("count=") == std::string::npos; ++i) usleep(10'000);
    EXPECT_EQ(readFile(out), address + "\ncount=1\n");
    EXPECT_FALSE(std::filesystem::exists(root + "/pwned"));
}

TEST_F(BridgeTest, NetworkStateComesFromTheHost) {
    host.online = true;
    EXPECT_TRUE(KaLib::getInstance()->getNetworkState());
    // Changed between two calls, so an answer remembered from the first would fail.
    host.online = false;
    EXPECT_FALSE(KaLib::getInstance()->getNetworkState());
}

TEST_F(BridgeTest, PromotionAddressIsTheHostsChoiceElseTheBuiltInOne) {
    EXPECT_EQ(AppSettings::get().promotionServer(), "");
    host.promotion = "http://127.0.0.1:8123/promo/";
    // The trailing slash is dropped from the host's address.
    EXPECT_EQ(AppSettings::get().promotionServer(), "http://127.0.0.1:8123/promo");
}

TEST_F(BridgeTest, RatingRequestWithNoScreenToShowItIsLetGo) {
    engine::CallFuncWithObject* callback = newCallback();
    KaLib::getInstance()->KaRate("Rate?/--/Later/--/Now/--/No", callback);
    ASSERT_EQ(recorder.rateRequests().size(), 1u);
    // The request was recorded with its handle, yet the handle is already closed and the target
    // never called: the call-back is released without an answer.
    EXPECT_FALSE(RatingCallbacks::instance().isPending(recorder.rateRequests()[0].handle));
    EXPECT_EQ(target->calls, 0);
    EXPECT_EQ(infoLinesWith("rating panel not shown"), 1);
}

// A library no host installed a bridge in: the game still runs, nothing leaves it.
TEST_F(BridgeTest, WithoutABridgeCommandsAreDroppedTheNetworkIsDownAndRatingsLetGo) {
    HostBridge* installed = HostBridge::installed();
    ASSERT_NE(installed, nullptr);  // the harness installs the desktop's, as the desktop host does
    HostBridge::install(nullptr);
    KaLib::getInstance()->KaProc(KaLib::kReportAchievement, 0, "combo3");
    KaLib::getInstance()->openUrl("https://example.org/");
    KaLib::getInstance()->openUrl("market://details?id=x");  // only a bridge that opens store links
    engine::CallFuncWithObject* callback = newCallback();
    KaLib::getInstance()->KaRate("Rate?", callback);
    // Read while no bridge is installed; after the reinstall below the answer would come from the
    // host again.
    const bool online = KaLib::getInstance()->getNetworkState();
    HostBridge::install(installed);
    EXPECT_FALSE(online);
    // The two are the achievement and the https address; the store link is refused before it is
    // sent.
    EXPECT_EQ(recorder.commands().size(), 2u);  // observed on the way out, taken by nobody
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(infoLinesWith("command "), 0);
    EXPECT_EQ(infoLinesWith("openURL refused"), 1);
    ASSERT_EQ(recorder.rateRequests().size(), 1u);
    EXPECT_FALSE(RatingCallbacks::instance().isPending(recorder.rateRequests()[0].handle));
}

// Covers both routes, openUrl and the bare command; each must log its address in place of
// launching it.
TEST_F(BridgeTest, HeadlessRunsOpenNothingAndSayWhatTheyWouldOpen) {
    host.headless = true;
    KaLib::getInstance()->openUrl("https://example.org/store");
    KaLib::getInstance()->KaProc("openURL", 0, "http://example.org/other");
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(infoLinesWith("openURL: headless, would open \"https://example.org/store\""), 1);
    EXPECT_EQ(infoLinesWith("openURL: headless, would open \"http://example.org/other\""), 1);
}

TEST_F(BridgeTest, HandlesCompleteOnceAndOnlyWhenIssued) {
    RatingCallbacks& callbacks = RatingCallbacks::instance();
    EXPECT_FALSE(callbacks.complete(0, "REVIEWED"));
    EXPECT_FALSE(callbacks.complete(0x7fffffffdeadbeef, "REVIEWED"));
    EXPECT_FALSE(callbacks.complete(-1, "REVIEWED"));

    engine::CallFuncWithObject* callback = newCallback();
    callback->retain();  // watch it after the completion lets go
    // A baseline rather than a fixed number, as creation may hold references of its own. Issuing
    // must add exactly one and completing must take it back.
    const unsigned held = callback->referenceCount();
    const int64_t handle = callbacks.issue(callback);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(callback->referenceCount(), held + 1);
    EXPECT_TRUE(callbacks.complete(handle, "LATER"));
    EXPECT_EQ(callback->referenceCount(), held);
    EXPECT_FALSE(callbacks.complete(handle, "REVIEWED"));
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->answer, "LATER");

    // Handles are not reused, even for the same call-back.
    const int64_t again = callbacks.issue(callback);
    EXPECT_NE(again, handle);
    // Withdrawing closes the handle without calling the target, so the count stays at 1 from the
    // earlier answer.
    callbacks.withdraw(again);
    EXPECT_FALSE(callbacks.complete(again, "REVIEWED"));
    EXPECT_EQ(target->calls, 1);
    callback->release();
}

}  // namespace
