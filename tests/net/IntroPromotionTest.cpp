// The intro's promotion step end to end: the intro runs frame by frame in the harness while its
// worker threads talk to a real HTTP server on 127.0.0.1, and the menu that follows shows (or
// does not show) the banner.
#include "../screens/ScreenFixture.h"
#include "../screens/TestPng.h"
#include "LocalHttpServer.h"

#include "Intro.h"
#include "KaButton.h"
#include "LocalGameService.h"
#include "Menu.h"
#include "PromotionFetch.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class IntroPromotionTest : public ScreenFixture {
protected:
    IntroPromotionTest() {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        saved_ = PromotionFetch::options();
        PromotionFetch::options().timeoutMs = 3000;
        host.online = true;
        host.promotion = server.baseAddress();
    }
    ~IntroPromotionTest() override {
        server.releaseHung();
        waitForWorkers();
        PromotionFetch::options() = saved_;
    }
    static bool waitForWorkers() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (PromotionFetch::workersRunning() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Runs the intro as the GL thread would until the menu is on screen. While a worker talks to
    // the server, frames keep coming (with a short real pause between them). The wall-clock bound
    // only stops a broken build from hanging; no outcome depends on it.
    bool runIntroToMenu() {
        h.runScene(Intro::scene());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (screenTag() != kSceneMenu) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.step();
            if (PromotionFetch::workersRunning() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Menu* menu() { return h.findByTagAs<Menu>(kSceneMenu); }
    KaButton* crossBanner() {
        Menu* m = menu();
        return m ? dynamic_cast<KaButton*>(m->designRoot->getChildByTag(Menu::kCrossBanner)) : nullptr;
    }
    std::string imageAddress(const std::string& name) { return server.baseAddress() + "/img/" + name; }
    // The files the promotion step may have left in the writable directory.
    std::vector<std::string> bannerFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(h.writableDir())) {
            const std::string n = e.path().filename().string();
            if (n != "gamedata.plist" && n != "settings.plist") names.push_back(n);
        }
        return names;
    }

    LocalHttpServer server;
    PromotionFetch::Options saved_;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using Reply = LocalHttpServer::Reply;
Reply reply(int status, std::string body) { return LocalHttpServer::reply(status, std::move(body)); }

// Sets the locale for one intro run; the process's own value comes back afterwards.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~ScopedLocale() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(IntroPromotionTest, RequestCarriesTitlePlatformAndTheLanguageCode) {
    server.setReply("/", reply(200, "nothing to promote"));
    struct Case {
        const char* lang;
        const char* code;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "en"}, {"zh_CN.UTF-8", "zh"}, {"ja_JP.UTF-8", "ja"},
        {"ar_EG.UTF-8", "ar"}, {"fr_FR.UTF-8", "en"}, {"ko_KR.UTF-8", "ko"},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.lang);
        ASSERT_TRUE(runIntroToMenu()) << c.lang;
        ASSERT_FALSE(server.requestLines().empty());
        EXPECT_EQ(server.requestLines().back(),
                  std::string("GET /?title=tessel&platform=android&lang=") + c.code + " HTTP/1.1")
            << c.lang;
    }
}

TEST_F(IntroPromotionTest, TwoFieldAnswerDownloadsTheBannerAndTheMenuShowsIt) {
    server.setReply("/", reply(200, imageAddress("a.png") + "|https://example.org/promo"));
    server.setReply("/img/a.png", reply(200, testpng::solid(300, 200, 200, 60, 40)));
    ASSERT_TRUE(runIntroToMenu());

    const std::string path = h.writableDir() + "/promo_a.png";
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(server.hits("/img/a.png"), 1);
    EXPECT_NE(server.lastRequestHead("/img/a.png").find("User-Agent: libcurl-agent/1.0"), std::string::npos);
    const PromotionInfo& p = *status()->promotion;
    EXPECT_EQ(p.imageUrl, imageAddress("a.png"));
    EXPECT_EQ(fs::path(p.imagePath), fs::path(path));
    EXPECT_EQ(p.linkUrl, "https://example.org/promo");
    EXPECT_TRUE(p.isDownloaded);
    EXPECT_FALSE(settings().getBool("isDownloadComplete", true));
    EXPECT_TRUE(h.logContains("end download"));

    KaButton* banner = crossBanner();
    ASSERT_TRUE(banner);
    EXPECT_FLOAT_EQ(banner->getContentSize().width, 300);
    h.tapDesign(banner->getPosition());
    h.step(2);
    EXPECT_EQ(bridge.count("openURL", "https://example.org/promo"), 1);
}

TEST_F(IntroPromotionTest, ASecondStartWithTheSameAnswerDoesNotDownloadAgain) {
    server.setReply("/", reply(200, imageAddress("b.png") + "|https://example.org/b"));
    server.setReply("/img/b.png", reply(200, testpng::solid(320, 180, 10, 160, 90)));
    ASSERT_TRUE(runIntroToMenu());
    ASSERT_TRUE(crossBanner());
    ASSERT_EQ(server.hits("/img/b.png"), 1);

    status()->reset();  // a new process: the record is empty, the file is still on disk
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(server.hits("/"), 2);
    EXPECT_EQ(server.hits("/img/b.png"), 1);
    EXPECT_TRUE(crossBanner());
}

TEST_F(IntroPromotionTest, EveryFailureReachesTheMenuWithNoBanner) {
    const std::string good = imageAddress("c.png") + "|https://example.org/c";
    server.setReply("/img/c.png", reply(200, testpng::solid(100, 100, 1, 2, 3)));
    Reply hang;
    hang.hang = true;
    struct Case {
        const char* name;
        Reply answer;
        bool refused = false;  // nothing listens
    };
    const Case cases[] = {
        {"one field", reply(200, imageAddress("c.png"))},
        {"three fields", reply(200, good + "|extra")},
        {"status 404", reply(404, good)},
        {"status 500", reply(500, good)},
        {"empty body", reply(200, "")},
        {"refused connection", reply(200, good), true},
        {"server never answers", hang},
    };
    for (const Case& c : cases) {
        status()->reset();
        server.setReply("/", c.answer);
        host.promotion = c.refused ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort())
                                   : server.baseAddress();
        PromotionFetch::options().timeoutMs = c.answer.hang ? 300 : 3000;
        ASSERT_TRUE(runIntroToMenu()) << c.name;
        EXPECT_FALSE(crossBanner()) << c.name;
        EXPECT_TRUE(menu()->menuActive) << c.name;
        EXPECT_TRUE(status()->promotion->imagePath.empty()) << c.name;
        EXPECT_TRUE(status()->promotion->imageUrl.empty()) << c.name;
        EXPECT_TRUE(status()->promotion->linkUrl.empty()) << c.name;
        EXPECT_EQ(status()->bannerLinkUrl, AppSettings::get().defaultStorePage) << c.name;
        EXPECT_EQ(server.hits("/img/c.png"), 0) << c.name;
        EXPECT_TRUE(bannerFiles().empty()) << c.name;
        server.releaseHung();
    }
}

TEST_F(IntroPromotionTest, ABannerThatIsNotAnImageIsNotKeptAndIsFetchedAgainNextTime) {
    server.setReply("/", reply(200, imageAddress("d.png") + "|https://example.org/d"));
    server.setReply("/img/d.png", reply(200, "<html>proxy error</html>"));
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_TRUE(bannerFiles().empty());
    EXPECT_FALSE(crossBanner());
    EXPECT_TRUE(menu()->menuActive);

    server.setReply("/img/d.png", reply(200, testpng::solid(200, 120, 90, 90, 200)));
    status()->reset();
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(server.hits("/img/d.png"), 2);
    EXPECT_EQ(bannerFiles(), std::vector<std::string>{"promo_d.png"});
    EXPECT_TRUE(crossBanner());
}

TEST_F(IntroPromotionTest, TheServerCannotChooseAPathOutsideTheWritableDirectory) {
    for (const std::string& image : {server.baseAddress() + "/img/..", server.baseAddress() + "/img/",
                                     server.baseAddress() + "/img/.", std::string("..")}) {
        status()->reset();
        server.setReply("/", reply(200, image + "|https://example.org/e"));
        ASSERT_TRUE(runIntroToMenu()) << image;
        EXPECT_TRUE(status()->promotion->imagePath.empty()) << image;
        EXPECT_TRUE(bannerFiles().empty()) << image;
        EXPECT_FALSE(crossBanner()) << image;
    }
    EXPECT_EQ(server.hits("/img/.."), 0);
    EXPECT_TRUE(h.logContains("promotion image name refused"));

    // Control bytes in the name: the file gets a safe name, and no ESC or BEL reaches the log.
    status()->reset();
    h.clearLog();
    server.setReply("/",
                    reply(200, server.baseAddress() + "/img/\x1b]0;owned\x07.png|https://example.org/e"));
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(fs::path(status()->promotion->imagePath).filename(), "promo___0_owned_.png");
    for (const std::string& line : h.logLines())
        EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
}

TEST_F(IntroPromotionTest, OfflineTheMenuFollowsTheLogoAtOnce) {
    host.online = false;
    h.runScene(Intro::scene());
    const int logoFrames = harness::Harness::ticksFor(1.8);
    h.step(logoFrames - 3);
    EXPECT_FALSE(h.director().isInTransition() || h.director().hasPendingScene());
    h.step(4);
    EXPECT_TRUE(h.director().isInTransition() || h.director().hasPendingScene());
    EXPECT_TRUE(stepUntilScreen(kSceneMenu, 60));
    EXPECT_TRUE(server.requestLines().empty());
    EXPECT_EQ(status()->bannerLinkUrl, AppSettings::get().defaultStorePage);

    h.tap({320, 955});  // the bottom banner, window pixels
    h.step(2);
    EXPECT_EQ(bridge.count("openURL", AppSettings::get().defaultStorePage), 1);
}

TEST_F(IntroPromotionTest, WithNoPromotionAddressItLogsOneLineAndGoesOnAsIfOffline) {
    host.promotion = "";
    h.runScene(Intro::scene());
    h.step(harness::Harness::ticksFor(1.8) + 1);
    EXPECT_TRUE(h.director().isInTransition() || h.director().hasPendingScene());
    EXPECT_TRUE(stepUntilScreen(kSceneMenu, 60));
    EXPECT_TRUE(server.requestLines().empty());
    int lines = 0;
    for (const std::string& line : h.logLines())
        if (line.find("no promotion server") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(PromotionFetch::workersRunning(), 0);
}

// A body that would take minutes: one piece now and then, the rest when the server is released.
Reply trickled(std::string body) {
    Reply r = reply(200, std::move(body));
    r.trickleBytes = 8;
    r.trickleMs = 60'000;
    return r;
}

// Steps the intro frame by frame (with a short real pause while a worker runs) until a scene
// change is asked for; returns the frames that took, or -1 past `maxFrames`.
int framesUntilTheIntroLeaves(harness::Harness& h, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        h.step();
        if (h.director().isInTransition() || h.director().hasPendingScene()) return frame;
        if (PromotionFetch::workersRunning() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// One short deadline, by the engine clock, from the logo's end covers the answer and the banner
// together: a slow server once held the player on the logo for up to half a minute.
TEST_F(IntroPromotionTest, ATrickledAnswerHoldsTheLogoOnlyUntilTheDeadline) {
    server.setReply("/", trickled(imageAddress("t.png") + "|https://example.org/t"));
    h.runScene(Intro::scene());
    const int logo = harness::Harness::ticksFor(1.8);
    const int deadline = harness::Harness::ticksFor(Intro::kPromotionSeconds);
    const int frames = framesUntilTheIntroLeaves(h, logo + deadline + 30);
    EXPECT_GE(frames, logo + deadline - 1);
    EXPECT_LE(frames, logo + deadline + 2);
    EXPECT_TRUE(h.logContains("no answer within"));
    EXPECT_TRUE(stepUntilScreen(kSceneMenu, 60));
    EXPECT_FALSE(crossBanner());
    EXPECT_TRUE(menu()->menuActive);
    EXPECT_TRUE(status()->promotion->imagePath.empty());
    server.releaseHung();
    EXPECT_TRUE(waitForWorkers());
    EXPECT_EQ(server.hits("/img/t.png"), 0);
}

// A banner that misses the deadline is given up: it lands on no file after the menu came, and a
// later start fetches it again.
TEST_F(IntroPromotionTest, ATrickledBannerIsAbandonedAtTheDeadlineAndFetchedAgainLater) {
    server.setReply("/", reply(200, imageAddress("s.png") + "|https://example.org/s"));
    server.setReply("/img/s.png", trickled(testpng::solid(240, 160, 30, 200, 120)));
    h.runScene(Intro::scene());
    const int logo = harness::Harness::ticksFor(1.8);
    const int deadline = harness::Harness::ticksFor(Intro::kPromotionSeconds);
    const int frames = framesUntilTheIntroLeaves(h, logo + deadline + 30);
    EXPECT_GE(frames, logo + deadline - 1);
    // The download is polled every 0.1 s: it notices the deadline within six frames.
    EXPECT_LE(frames, logo + deadline + 8);
    EXPECT_TRUE(h.logContains("no banner within"));
    ASSERT_TRUE(stepUntilScreen(kSceneMenu, 60));
    EXPECT_FALSE(crossBanner());

    // The transfer stops by itself (within about a second), the rest of the body unsent.
    ASSERT_TRUE(waitForWorkers());
    EXPECT_TRUE(bannerFiles().empty());
    server.releaseHung();

    server.setReply("/img/s.png", reply(200, testpng::solid(240, 160, 30, 200, 120)));
    status()->reset();
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(server.hits("/img/s.png"), 2);
    EXPECT_EQ(bannerFiles(), std::vector<std::string>{"promo_s.png"});
    ASSERT_TRUE(crossBanner());
    EXPECT_FLOAT_EQ(crossBanner()->getContentSize().width, 240);
}

// A server that names its banner after the rankings file, and sends it late, once replaced the
// rankings written after the menu came with a PNG. The banner lives under a name of its own and
// the late transfer lands on nothing.
TEST_F(IntroPromotionTest, ABannerNamedAfterAFileTheGameKeepsNeverReplacesIt) {
    server.setReply("/", reply(200, imageAddress("gameservice.plist") + "|https://example.org/g"));
    server.setReply("/img/gameservice.plist", trickled(testpng::solid(200, 100, 1, 2, 3)));
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(fs::path(status()->promotion->imagePath).filename(), "promo_gameservice.plist");
    const std::string rankings = h.writableDir() + "/gameservice.plist";
    ASSERT_EQ(LocalGameService::reportScore("board", 77, "p", 1), 1);
    const std::string written = readAll(rankings);
    server.releaseHung();
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(readAll(rankings), written);
    EXPECT_EQ(LocalGameService::leaderboard("board").size(), 1u);
    EXPECT_FALSE(fs::exists(h.writableDir() + "/promo_gameservice.plist"));
}

// A text answer usually ends in a newline; the link without it opens when the banner is tapped.
TEST_F(IntroPromotionTest, AnAnswerEndingInANewlineStillOpensItsLink) {
    server.setReply("/", reply(200, imageAddress("n.png") + "|https://example.org/n\r\n"));
    server.setReply("/img/n.png", reply(200, testpng::solid(200, 100, 200, 40, 40)));
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(status()->promotion->linkUrl, "https://example.org/n");
    KaButton* banner = crossBanner();
    ASSERT_TRUE(banner);
    h.tapDesign(banner->getPosition());
    h.step(2);
    EXPECT_EQ(bridge.count("openURL", "https://example.org/n"), 1);
}

// A banner larger than the design frame (and a little more) is refused from its header, on the
// download thread, before any decoding; it is not kept, so no later start decodes it either.
TEST_F(IntroPromotionTest, OversizedBannersAreRefusedFromTheirHeaderAndNotKept) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"png_65535.png", testpng::claiming(65535, 65535)},
        {"png_30000.png", testpng::claiming(30000, 30000, 8, 2)},
        {"jpeg_28016.jpg", testpng::jpegClaiming(28016, 26473)},
        {"wide.png", testpng::solid(Intro::kMaxBannerWidth + 1, 40, 1, 2, 3)},
        {"tall.png", testpng::solid(40, Intro::kMaxBannerHeight + 1, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        status()->reset();
        h.clearLog();
        server.setReply("/", reply(200, imageAddress(c.name) + "|https://example.org/big"));
        server.setReply(std::string("/img/") + c.name, reply(200, c.bytes));
        ASSERT_TRUE(runIntroToMenu()) << c.name;
        EXPECT_TRUE(waitForWorkers());
        EXPECT_EQ(server.hits(std::string("/img/") + c.name), 1) << c.name;
        EXPECT_TRUE(bannerFiles().empty()) << c.name;
        EXPECT_FALSE(crossBanner()) << c.name;
        EXPECT_TRUE(menu()->menuActive) << c.name;
        int lines = 0;
        for (const std::string& line : h.logLines())
            lines += line.find("banner download refused") != std::string::npos;
        EXPECT_EQ(lines, 1) << c.name;
        EXPECT_TRUE(h.logContains("pixels, more than")) << c.name;
    }
    // The largest banner kept.
    status()->reset();
    server.setReply("/", reply(200, imageAddress("full.png") + "|https://example.org/full"));
    server.setReply("/img/full.png",
                    reply(200, testpng::solid(Intro::kMaxBannerWidth, Intro::kMaxBannerHeight, 9, 9, 9)));
    ASSERT_TRUE(runIntroToMenu());
    EXPECT_EQ(bannerFiles(), std::vector<std::string>{"promo_full.png"});
    EXPECT_TRUE(crossBanner());
}

}  // namespace
