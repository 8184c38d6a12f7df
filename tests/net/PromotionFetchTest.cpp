// The promotion transfers against a real HTTP server on 127.0.0.1: request form, answer form,
// status and failure handling, the byte cap, protocol limits, the banner file and the threads.
#include "LocalHttpServer.h"
#include "PromotionFetch.h"

#include <engine/Application.h>
#include <engine/Texture.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A tiny valid PNG signature plus junk is enough for the check below; the intro's real check
// decodes the image (tests/net/IntroPromotionTest.cpp).
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The cheap check handed to the download tests. compare() cuts the range to the length of the
// body, so an empty body or one shorter than eight bytes compares unequal and is refused without a
// bounds error.
bool startsWithPng(const std::string& body, std::string*) {
    return body.compare(0, kPngSignature.size(), kPngSignature) == 0;
}

// One red pixel, a complete PNG file.
const std::string kOnePixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
    "\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0"
    "\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// The strict check: the engine's own decoder must accept the whole body, not just its first bytes.
// It has the same signature as startsWithPng, so either one can be passed to downloadToFile.
bool decodes(const std::string& body, std::string* why) {
    return engine::Texture::canDecode(body.data(), body.size(), why);
}

// Binary mode keeps the bytes as they are on disk, which the comparisons with served bodies need.
// A file that can't be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// PromotionFetch keeps its options, pending response and workers in static state shared by the
// whole process, so the fixture saves and restores the options and waits for the workers. Each
// test gets its own server and its own folder.
class PromotionFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests must reach the server on this machine even where the environment names a
        // proxy. Both spellings are set because a client may read either one.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        PromotionFetch::globalInit();
        // The copy has to be taken before the next line shortens the timeout, otherwise TearDown
        // would carry the test's value over into later tests.
        saved_ = PromotionFetch::options();
        PromotionFetch::options().timeoutMs = 1500;
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("tessel-net-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an aborted run is emptied first;
        // the tests that list the folder count on it starting empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The order matters. Hung replies are let go first so that workers waiting on them can
        // end, and only when no worker is left are the options restored and the folder deleted,
        // since a running worker may still use both.
        server_.releaseHung();
        waitFor([] { return PromotionFetch::workersRunning() == 0; });
        PromotionFetch::options() = saved_;
        fs::remove_all(dir_);
    }
    // Waits for a worker thread (real time: the server is real). The bound only keeps a broken
    // build from hanging; the outcome never depends on it.
    template <class Pred>
    static bool waitFor(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The predicate is tried before the clock is looked at, so a condition that already holds
        // returns at once. It is not called again after it gave true, which matters for
        // takeResponse: that call removes the result it reports.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Directory iteration has no defined order, so compare the result only with an empty list or a
    // single name, or sort it first.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    LocalHttpServer server_;
    PromotionFetch::Options saved_;
    fs::path dir_;
};

using Reply = LocalHttpServer::Reply;
Reply reply(int status, std::string body, std::vector<std::string> headers = {}) {
    return LocalHttpServer::reply(status, std::move(body), std::move(headers));
}

// The settings of a promotion request as opposed to a banner download: redirects are followed and
// the response headers are kept. The asynchronous transport test reads the same two settings back
// from startRequest.
PromotionFetch::Transfer requestLike() { return {true, true, nullptr}; }

TEST_F(PromotionFetchTest, RequestLineCarriesTitlePlatformAndLanguage) {
    server_.setReply("/", reply(200, "a.png|b"));
    for (const char* code : {"zh", "ko", "ja", "ar", "en"}) {
        const std::string url = PromotionFetch::requestAddress(server_.baseAddress(), code);
        // The address is compared as text here and once more below as the request line the server
        // received, so a change made on the way, such as added escaping, would show too.
        EXPECT_EQ(url, server_.baseAddress() + "/?title=tessel&platform=android&lang=" + code);
        EXPECT_TRUE(PromotionFetch::get(url, requestLike()).succeeded) << code;
        EXPECT_EQ(server_.requestLines().back(),
                  std::string("GET /?title=tessel&platform=android&lang=") + code + " HTTP/1.1");
    }
}

TEST_F(PromotionFetchTest, SuccessNeedsStatus200) {
    struct Case {
        int status;
        bool succeeded;
    };
    // 204 is the telling case: it is in the success class of HTTP, yet only exactly 200 counts.
    // The status is reported for failed transfers as well.
    for (Case c : {Case{200, true}, Case{404, false}, Case{500, false}, Case{204, false}}) {
        server_.setReply("/s", reply(c.status, "x|y"));
        const auto r = PromotionFetch::get(server_.baseAddress() + "/s", requestLike());
        EXPECT_EQ(r.succeeded, c.succeeded) << c.status;
        EXPECT_EQ(r.status, c.status);
    }
}

TEST_F(PromotionFetchTest, BodyAndHeadersArrive) {
    server_.setReply("/", reply(200, "http://h/banner.png|http://h/game", {"X-Test: yes"}));
    const auto r = PromotionFetch::get(server_.baseAddress() + "/", requestLike());
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.body, "http://h/banner.png|http://h/game");
    EXPECT_NE(r.headers.find("X-Test: yes"), std::string::npos);
}

TEST_F(PromotionFetchTest, RefusedConnectionAndSilentServerFail) {
    // Nothing listens on this port, so the connection itself fails and the result must carry an
    // error text.
    const auto refused = PromotionFetch::get(
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/", requestLike());
    EXPECT_FALSE(refused.succeeded);
    EXPECT_FALSE(refused.error.empty());

    // The second server accepts the request and stays silent, so only the timeout can end the
    // transfer; 300 ms keeps that wait short.
    PromotionFetch::options().timeoutMs = 300;
    LocalHttpServer::Reply hang;
    hang.hang = true;
    server_.setReply("/hang", hang);
    const auto silent = PromotionFetch::get(server_.baseAddress() + "/hang", requestLike());
    EXPECT_FALSE(silent.succeeded);
    // One hit shows that the request did arrive, so the failure came from the missing answer and
    // not from the connection, and that it was not sent again.
    EXPECT_EQ(server_.hits("/hang"), 1);
}

TEST_F(PromotionFetchTest, BodyOverTheCapFailsEvenWhenNotAnnounced) {
    // The cap is inclusive: with 1000 set, a body of 1000 bytes passes and one of 1001 fails.
    PromotionFetch::options().maxBytes = 1000;
    server_.setReply("/big", reply(200, std::string(1001, 'x')));
    server_.setReply("/fits", reply(200, std::string(1000, 'x')));
    LocalHttpServer::Reply unannounced = reply(200, std::string(5000, 'x'));
    unannounced.announcedLength = -2;  // no Content-Length: the body runs to the end of the connection
    server_.setReply("/unannounced", unannounced);
    EXPECT_FALSE(PromotionFetch::get(server_.baseAddress() + "/big", requestLike()).succeeded);
    const auto streamed = PromotionFetch::get(server_.baseAddress() + "/unannounced", requestLike());
    EXPECT_FALSE(streamed.succeeded);
    // Without an announced length the excess shows only while data arrives. Part of the body may
    // remain in the failed result, but no more than the cap, so 5000 sent bytes can't grow the
    // buffer past 1000.
    EXPECT_LE(streamed.body.size(), 1000u);
    const auto fits = PromotionFetch::get(server_.baseAddress() + "/fits", requestLike());
    EXPECT_TRUE(fits.succeeded);
    EXPECT_EQ(fits.body.size(), 1000u);
}

TEST_F(PromotionFetchTest, OnlyHttpAndHttpsEvenThroughRedirects) {
    const fs::path secret = dir_ / "secret.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first transfer. The file therefore exists and is readable, and a failure below can't be put
    // down to a missing file.
    std::ofstream(secret) << "local file";
    EXPECT_FALSE(PromotionFetch::get("file://" + secret.string(), requestLike()).succeeded);
    EXPECT_FALSE(PromotionFetch::get("ftp://127.0.0.1:" + std::to_string(server_.port()) + "/", requestLike())
                     .succeeded);

    // The first hop is plain HTTP and allowed; the limit must hold for the address in the Location
    // header too, or a server could make the game read a local file.
    server_.setReply("/to-file", reply(302, "", {"Location: file://" + secret.string()}));
    const auto toFile = PromotionFetch::get(server_.baseAddress() + "/to-file", requestLike());
    EXPECT_FALSE(toFile.succeeded);
    EXPECT_EQ(toFile.body.find("local file"), std::string::npos);

    // The counterpart: a relative redirect that stays on HTTP is followed, and the result holds
    // the body of the final answer, not that of the 302.
    server_.setReply("/moved", reply(302, "", {"Location: /answer"}));
    server_.setReply("/answer", reply(200, "a.png|b"));
    const auto moved = PromotionFetch::get(server_.baseAddress() + "/moved", requestLike());
    EXPECT_TRUE(moved.succeeded);
    EXPECT_EQ(moved.body, "a.png|b");
}

TEST(PromotionAnswer, ExactlyTwoFields) {
    struct Case {
        const char* body;
        bool ok;
        const char* image;
        const char* link;
    };
    // The white space is trimmed after the split. In "a.png|\n" the piece after the bar is a
    // newline, so it counts as a second field and then becomes empty. Trimmed first, the text
    // would be "a.png|", whose empty last piece is not added, and the answer would be refused.
    const Case cases[] = {
        {"http://h/a.png|http://h/game", true, "http://h/a.png", "http://h/game"},
        {"http://h/a.png", false, "", ""},
        {"a|b|c", false, "", ""},
        {"", false, "", ""},
        {"|link", true, "", "link"},
        // The split adds no empty piece after a trailing '|', so these still count as two fields.
        {"a|b|", true, "a", "b"},
        {"a||", true, "a", ""},
        // Text bodies often end in a newline; white space around either field is not part of it.
        {"http://h/a.png|https://h/game\n", true, "http://h/a.png", "https://h/game"},
        {" http://h/a.png \t| https://h/game \r\n", true, "http://h/a.png", "https://h/game"},
        {"a.png|\n", true, "a.png", ""},
        {"a.png|b c\n", true, "a.png", "b c"},
    };
    for (const Case& c : cases) {
        const auto answer = PromotionFetch::parseAnswer(c.body);
        // ASSERT rather than EXPECT, which ends the test at the first wrong verdict. For refused
        // bodies the image and link columns of the table are not read.
        ASSERT_EQ(answer.has_value(), c.ok) << c.body;
        if (answer) {
            EXPECT_EQ(answer->imageUrl, c.image);
            EXPECT_EQ(answer->linkUrl, c.link);
        }
    }
}

// The server names the banner; the game makes the file name: a fixed prefix and a safe form of
// the server's name, so that no answer can name a file the game keeps or leave the folder.
TEST(PromotionAnswer, BannerFileNamesAreOnlyOnesTheGameMakes) {
    struct Case {
        const char* url;
        const char* name;
    };
    // The name is what follows the last slash, with unsuitable bytes replaced one by one by '_'.
    // "x.png?v=2" keeps its query and becomes "x.png_v_2"; a character of three UTF-8 bytes
    // becomes three underscores, which follow the one of the prefix. Dots stay, so a name that is
    // empty, "." or ".." is refused with an empty string.
    const Case cases[] = {
        {"http://h/img/banner_01.png", "promo_banner_01.png"},
        {"banner.png", "promo_banner.png"},
        {"http://h/x.png?v=2", "promo_x.png_v_2"},
        {"http://h/gameservice.plist", "promo_gameservice.plist"},
        {"http://h/gamedata.plist", "promo_gamedata.plist"},
        {"http://h/settings.plist", "promo_settings.plist"},
        {"http://h/.settings.plist.a1b2c3", "promo_.settings.plist.a1b2c3"},
        {"http://h/a\\..\\..\\b.png", "promo_a_.._.._b.png"},
        {"http://h/bad\nname.png", "promo_bad_name.png"},
        {"http://h/bad\x7fname.png", "promo_bad_name.png"},
        {"http://h/\xed\x95\x9c.png", "promo____.png"},
        {"http://h/img/", ""},
        {"http://h/img/..", ""},
        {"http://h/img/.", ""},
        {"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PromotionFetch::bannerFileName(c.url), c.name) << c.url;
    // The limit applies to the server's part alone, without the prefix. One byte over it gives no
    // name at all instead of a shortened one, since two long names cut short could become the same
    // file.
    const std::size_t most = PromotionFetch::kMaxServerNameBytes;
    EXPECT_EQ(PromotionFetch::bannerFileName("http://h/" + std::string(most + 1, 'a')), "");
    EXPECT_EQ(PromotionFetch::bannerFileName("http://h/" + std::string(most, 'a')),
              "promo_" + std::string(most, 'a'));
}

TEST_F(PromotionFetchTest, DownloadKeepsOnlyAGoodImage) {
    const std::string png = kPngSignature + std::string(200, '\1');
    server_.setReply("/good.png", reply(200, png));
    // The bodies of the 404 and 500 answers would pass the check, so it must be the status that
    // rejects them.
    server_.setReply("/missing.png", reply(404, kPngSignature));
    server_.setReply("/broken.png", reply(500, kPngSignature));
    server_.setReply("/empty.png", reply(200, ""));
    server_.setReply("/text.png", reply(200, "<html>not an image</html>"));
    // Only 13 of the announced 5000 bytes arrive, and they begin with a valid signature. The check
    // alone would accept them; the short transfer has to be noticed.
    LocalHttpServer::Reply cut = reply(200, kPngSignature + "short");
    cut.announcedLength = 5000;  // the server closes before the announced end
    server_.setReply("/cut.png", cut);

    for (const char* bad : {"/missing.png", "/broken.png", "/empty.png", "/text.png", "/cut.png"}) {
        const fs::path target = dir_ / fs::path(bad).filename();
        EXPECT_FALSE(
            PromotionFetch::downloadToFile(server_.baseAddress() + bad, target.string(), startsWithPng))
            << bad;
        EXPECT_FALSE(fs::exists(target)) << bad;
    }
    EXPECT_TRUE(filesInDir().empty()) << "temporary files must not stay behind";

    const fs::path good = dir_ / "good.png";
    ASSERT_TRUE(
        PromotionFetch::downloadToFile(server_.baseAddress() + "/good.png", good.string(), startsWithPng));
    EXPECT_EQ(readFile(good), png);
    // Just the final name is left, so the temporary file the body went through is gone after a
    // success as well.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"good.png"});
    // libcurl sends no User-Agent unless it is given one, so this header has to be set explicitly
    // for the download.
    EXPECT_NE(server_.lastRequestHead("/good.png").find("User-Agent: libcurl-agent/1.0"), std::string::npos);
}

// The game downloads only to a free name; a file that appeared there meanwhile (any file: the
// game did not download it) stays as it is, and the download's temporary file goes.
TEST_F(PromotionFetchTest, ADownloadNeverReplacesAFileThatAppearedAtItsName) {
    const std::string png = kPngSignature + std::string(200, '\1');
    server_.setReply("/late.png", reply(200, png));
    const fs::path target = dir_ / "late.png";
    // The served body would pass the check, so the file already at the target is the only reason
    // left for the download to fail.
    std::ofstream(target) << "someone else's file";
    EXPECT_FALSE(
        PromotionFetch::downloadToFile(server_.baseAddress() + "/late.png", target.string(), startsWithPng));
    EXPECT_EQ(readFile(target), "someone else's file");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"late.png"});
}

TEST_F(PromotionFetchTest, DownloadKeepsWhatTheImageDecoderAccepts) {
    server_.setReply("/pixel.png", reply(200, kOnePixelPng));
    // 40 of the 70 bytes still include the signature, so startsWithPng would accept this body; the
    // decoder does not. The same goes for the signature followed by 64 zero bytes.
    server_.setReply("/truncated.png", reply(200, kOnePixelPng.substr(0, 40)));
    server_.setReply("/signature-only.png", reply(200, kPngSignature + std::string(64, '\0')));
    for (const char* bad : {"/truncated.png", "/signature-only.png"}) {
        const fs::path target = dir_ / fs::path(bad).filename();
        EXPECT_FALSE(PromotionFetch::downloadToFile(server_.baseAddress() + bad, target.string(), decodes))
            << bad;
        EXPECT_FALSE(fs::exists(target)) << bad;
    }
    const fs::path pixel = dir_ / "pixel.png";
    ASSERT_TRUE(
        PromotionFetch::downloadToFile(server_.baseAddress() + "/pixel.png", pixel.string(), decodes));
    EXPECT_EQ(readFile(pixel), kOnePixelPng);
}

TEST_F(PromotionFetchTest, DownloadDoesNotFollowRedirects) {
    server_.setReply("/moved.png", reply(302, "", {"Location: /good.png"}));
    server_.setReply("/good.png", reply(200, kPngSignature + "x"));
    const fs::path target = dir_ / "moved.png";
    EXPECT_FALSE(
        PromotionFetch::downloadToFile(server_.baseAddress() + "/moved.png", target.string(), startsWithPng));
    // The redirect leads to a body that would be accepted, so a followed redirect would produce a
    // file. Zero hits show that the second address was not even asked for.
    EXPECT_EQ(server_.hits("/good.png"), 0);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(PromotionFetchTest, RequestThreadHandsItsResultToThePoller) {
    server_.setReply("/", reply(200, "a.png|b"));
    PromotionFetch::Result out;
    // The response slot is shared by the process, so this also shows that no earlier test left a
    // result behind.
    EXPECT_FALSE(PromotionFetch::takeResponse(out));
    PromotionFetch::startRequest(server_.baseAddress() + "/");
    // The poll that returns true has already moved the result into out, so nothing may call
    // takeResponse again to fetch it.
    ASSERT_TRUE(waitFor([&] { return PromotionFetch::takeResponse(out); }));
    EXPECT_TRUE(out.succeeded);
    EXPECT_EQ(out.body, "a.png|b");
    EXPECT_FALSE(PromotionFetch::takeResponse(out)) << "a result is handed over once";
}

TEST_F(PromotionFetchTest, ASupersededRequestNeverDeliversItsResult) {
    LocalHttpServer::Reply hang;
    hang.hang = true;
    server_.setReply("/slow", hang);
    server_.setReply("/fast", reply(200, "new|answer"));
    // The slow request must stay open until the server lets it go. With the fixture's 1500 ms it
    // could time out by itself in the middle of the test.
    PromotionFetch::options().timeoutMs = 20000;
    PromotionFetch::startRequest(server_.baseAddress() + "/slow");
    // Waiting for the hit makes sure the first request is really in flight when the second
    // replaces it, not merely queued in a thread that has yet to start.
    ASSERT_TRUE(waitFor([&] { return server_.hits("/slow") == 1; }));
    PromotionFetch::startRequest(server_.baseAddress() + "/fast");
    PromotionFetch::Result out;
    ASSERT_TRUE(waitFor([&] { return PromotionFetch::takeResponse(out); }));
    EXPECT_EQ(out.body, "new|answer");
    // The slow one now ends (the server hangs up) after the fast one finished: its failure
    // must not show up as a second response.
    server_.releaseHung();
    // With no worker left, anything the old request could deliver has been delivered, so the empty
    // poll below is final and not just early.
    ASSERT_TRUE(waitFor([] { return PromotionFetch::workersRunning() == 0; }));
    EXPECT_FALSE(PromotionFetch::takeResponse(out));
}

TEST_F(PromotionFetchTest, DownloadThreadSetsTheFlagWhetherOrNotAFileWasKept) {
    server_.setReply("/b.png", reply(200, kPngSignature + "data"));
    static bool isDownloaded = true;  // lives as long as the process, like PromotionInfo's flag
    const std::string path = (dir_ / "b.png").string();
    PromotionFetch::startDownload(server_.baseAddress() + "/b.png", path, isDownloaded, startsWithPng);
    ASSERT_TRUE(waitFor([&] { return PromotionFetch::downloadFinished(isDownloaded); }));
    // Checked without another wait: the file has to be in place before the flag is raised, because
    // the flag is the poller's signal to look for it.
    EXPECT_TRUE(fs::exists(path));

    const std::string missing = (dir_ / "none.png").string();
    // The flag is still true from the first download, so startDownload must clear it before it
    // returns; otherwise the wait below would end at once. It is raised after a failure too, and
    // the caller learns the outcome from whether the file exists.
    PromotionFetch::startDownload(server_.baseAddress() + "/none.png", missing, isDownloaded, startsWithPng);
    ASSERT_TRUE(waitFor([&] { return PromotionFetch::downloadFinished(isDownloaded); }));
    EXPECT_FALSE(fs::exists(missing));
}

// A host's own asynchronous client (the browser's fetch) in place of libcurl threads: the
// transfers wait in a list here until the test completes them, as the page's event loop would.
class AsyncTransportTest : public PromotionFetchTest {
protected:
    // One transfer as the transport received it. The address and settings are stored by value
    // because they arrive as references and are read after the transport has returned; calling
    // done plays the part of the arriving answer.
    struct Call {
        std::string url;
        PromotionFetch::Transfer how;
        std::function<void(PromotionFetch::Result)> done;
    };
    void SetUp() override {
        PromotionFetchTest::SetUp();
        // The transport is static state and the lambda holds this fixture's address, so it must be
        // taken out before the fixture is destroyed.
        PromotionFetch::setAsyncTransport([this](const std::string& url, const PromotionFetch::Transfer& how,
                                                 const PromotionFetch::Options&,
                                                 std::function<void(PromotionFetch::Result)> done) {
            calls_.push_back(Call{url, how, std::move(done)});
        });
    }
    void TearDown() override {
        // An empty function removes the transport first, so that no later transfer can reach
        // calls_ of a finished test; the base class then cleans up as usual.
        PromotionFetch::setAsyncTransport({});
        PromotionFetchTest::TearDown();
    }
    // Follows the rule of the libcurl path, where only status 200 counts as success. The body is
    // filled in either way, so a 404 can carry a valid image.
    static PromotionFetch::Result answered(long status, std::string body) {
        PromotionFetch::Result r;
        r.status = status;
        r.succeeded = status == 200;
        r.body = std::move(body);
        return r;
    }
    std::vector<Call> calls_;
};

TEST_F(AsyncTransportTest, TheRequestGoesToTheTransportAndOnlyTheNewestAnswerArrives) {
    PromotionFetch::startRequest("https://promo.example/?a");
    PromotionFetch::startRequest("https://promo.example/?b");
    // Both calls are there without waiting, as startRequest calls the transport directly. The
    // assertion also guards the indexing below.
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(PromotionFetch::workersRunning(), 0) << "no thread started";
    EXPECT_TRUE(calls_[1].how.followRedirects);
    EXPECT_TRUE(calls_[1].how.keepHeaders);
    PromotionFetch::Result out;
    // done stores the answer before it returns, so takeResponse needs no waitFor here. The newer
    // transfer is completed first so that the older answer arrives last and would overwrite it if
    // it were not dropped.
    calls_[1].done(answered(200, "new|answer"));
    calls_[0].done(answered(200, "old|answer"));  // superseded, and later
    ASSERT_TRUE(PromotionFetch::takeResponse(out));
    EXPECT_EQ(out.body, "new|answer");
    EXPECT_FALSE(PromotionFetch::takeResponse(out));
}

TEST_F(AsyncTransportTest, ABannerIsKeptOnlyWhenTheTransferSucceededAndTheCheckAcceptsIt) {
    static bool isDownloaded = true;  // lives as long as the process, like PromotionInfo's flag
    const struct {
        long status;
        std::string body;
        bool kept;
    } cases[] = {{200, kPngSignature + "data", true},
                 {404, kPngSignature + "data", false},
                 {200, "<html>not an image</html>", false},
                 {200, "", false}};
    for (const auto& c : cases) {
        const std::string path = (dir_ / "banner.png").string();
        // Each round uses the same path and a download doesn't replace an existing file, so the
        // banner kept in the first round has to go.
        fs::remove(path);
        // Leaves this round's transfer as the only entry, so calls_[0] below is the right one.
        calls_.clear();
        PromotionFetch::startDownload("https://promo.example/banner.png", path, isDownloaded, startsWithPng);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_FALSE(calls_[0].how.followRedirects);
        // From the second round on the flag is true beforehand, so this shows that starting a
        // download clears it and that it stays down until the transfer completes.
        EXPECT_FALSE(PromotionFetch::downloadFinished(isDownloaded));
        // The check, the writing of the file and the raising of the flag all happen inside this
        // call, which is why the results can be tested straight after it.
        calls_[0].done(answered(c.status, c.body));
        EXPECT_TRUE(PromotionFetch::downloadFinished(isDownloaded));
        EXPECT_EQ(fs::exists(path), c.kept) << c.status << " " << c.body;
        if (c.kept) EXPECT_EQ(readFile(path), c.body);
        EXPECT_EQ(filesInDir().size(), c.kept ? 1u : 0u) << "no temporary file left";
    }
}

}  // namespace
