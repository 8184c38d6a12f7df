// The small services: notifications, log, random source, clock, language, audio recording,
// HTTP containers and value parsing.
#include "Harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// Turns each call into text, a handler label and then the posted object's value, so one comparison
// checks who was called, in which order and with what. A post without an object leaves the part
// after the colon empty. The notification centre is one shared instance, so the tests remove their
// listeners, which live on the stack, before they end.
struct Listener : Ref {
    std::vector<std::string> got;
    void onPage(Ref* o) { got.push_back("page:" + stringFromObject(o)); }
    void onOther(Ref* o) { got.push_back("other:" + stringFromObject(o)); }
    void removeSelf(Ref*) {
        got.push_back("removing");
        NotificationCenter::instance().removeAllObservers(this);
    }
};

TEST(Notifications, ObserversGetPostsOfTheirNameAndFilter) {
    harness::Harness h;
    auto& nc = NotificationCenter::instance();
    Listener a, b;
    RefPtr<Number> one(Number::createInt(1));
    nc.addObserver(&a, &Listener::onPage, "SCROLL_FINISH");
    nc.addObserver(&a, &Listener::onPage, "SCROLL_FINISH");  // twice: ignored
    // The filter is the object itself: b hears only posts that carry one, while a, without a
    // filter, hears both the 3 and the 1.
    nc.addObserver(&b, &Listener::onOther, "SCROLL_FINISH", one.get());
    nc.postNotification("SCROLL_FINISH", Number::createInt(3));
    nc.postNotification("SCROLL_FINISH", one.get());
    nc.postNotification("OTHER");
    EXPECT_EQ(a.got, (std::vector<std::string>{"page:3", "page:1"}));
    EXPECT_EQ(b.got, (std::vector<std::string>{"other:1"}));
    nc.removeObserver(&a, "SCROLL_FINISH");
    nc.postNotification("SCROLL_FINISH", one.get());
    EXPECT_EQ(a.got.size(), 2u);
    EXPECT_EQ(nc.removeAllObservers(&b), 1);
}

TEST(Notifications, AnObserverMayRemoveItselfAndOthersDuringAPost) {
    harness::Harness h;
    auto& nc = NotificationCenter::instance();
    Listener a, b;
    // a goes first and removes itself while X is being delivered; b must still get its turn in
    // that post, and only b hears the second.
    nc.addObserver(&a, &Listener::removeSelf, "X");
    nc.addObserver(&b, &Listener::onOther, "X");
    struct Killer : Ref {
        Listener* victim;
        void kill(Ref*) { NotificationCenter::instance().removeAllObservers(victim); }
    } killer;
    killer.victim = &b;
    nc.addObserver(&killer, &Killer::kill, "Y");
    nc.addObserver(&b, &Listener::onOther, "Y");
    nc.postNotification("X");
    nc.postNotification("X");
    EXPECT_EQ(a.got, (std::vector<std::string>{"removing"}));
    EXPECT_EQ(b.got, (std::vector<std::string>{"other:", "other:"}));
    nc.postNotification("Y");  // killer removes b before b's turn
    EXPECT_EQ(b.got.size(), 2u);
    nc.removeAllObservers(&killer);
}

TEST(Log, LinesGoToStandardErrorWithPriorityLetterAndTag) {
    harness::Harness h;
    setLogSink({});  // the default sink, not the harness capture
    const std::string before = logTag();
    EXPECT_EQ(before, "engine");  // nobody named the program: the engine's own tag
    setLogTag("Host");
    resetEngine();  // a host's tag stays
    setLogSink({});
    char path[] = "/tmp/tessel-log-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Text still buffered belongs to the old standard error and has to leave before descriptor 2
    // is pointed at the file.
    fflush(stderr);
    int saved = dup(2);
    dup2(fd, 2);
    log("screen : %f %f", 640.0, 960.0);
    logDebug("d%d", 1);
    logError("bad %s", "thing");
    logWarn("w");
    logWithTag(LogPriority::Info, "Other", "tagged");
    logWithTag(LogPriority::Warn, nullptr, "untagged");
    // Flushed while descriptor 2 is still the file, or buffered lines would miss it.
    fflush(stderr);
    setLogTag(before);
    dup2(saved, 2);
    close(saved);
    std::string out;
    char buf[256];
    // After dup2 both descriptors share one file position, now at the end of the written text, so
    // reading needs a rewind.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    close(fd);
    unlink(path);
    EXPECT_EQ(out,
              "I/Host: screen : 640.000000 960.000000\n"
              "D/Host: d1\n"
              "E/Host: bad thing\n"
              "W/Host: w\n"
              "I/Other: tagged\n"
              "W/Host: untagged\n");
}

TEST(Log, PrintableEscapesControlsAndQuotesAndCutsLongText) {
    struct Case {
        std::string in;
        std::size_t limit;
        std::string out;
    };
    // The limit is in bytes, and the note tells how many were dropped: 10 - 4 = 6. The text with
    // the three-byte character has 7 bytes: limit 3 falls inside the character, so the cut moves
    // back to 2 and drops 5, while limit 5 keeps it whole and drops 2. The literals are split
    // because a c or d right after \x80 would be read as part of the hex escape.
    const Case cases[] = {
        {"plain text", 200, "plain text"},
        {"name\x1b[31m\a.png", 200, "name\\x1b[31m\\x07.png"},
        {"say \"hi\" \\ bye", 200, "say \\\"hi\\\" \\\\ bye"},
        {"line\nbreak\r\x7f", 200, "line\\x0abreak\\x0d\\x7f"},
        {"abcdefghij", 4, "abcd...(6 bytes more)"},
        // A cut never splits a character: "가" is three bytes.
        {"ab\xea\xb0\x80"
         "cd",
         3, "ab...(5 bytes more)"},
        {"ab\xea\xb0\x80"
         "cd",
         5, "ab\xea\xb0\x80...(2 bytes more)"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.in, c.limit), c.out) << c.in;
}

// Whatever a message carries, a log line stays one bounded line: a 4 MB answer from a server
// once made one 4 MB line, and ESC and BEL bytes reached the terminal.
TEST(Log, EveryLineIsOneBoundedLine) {
    harness::Harness h;
    h.clearLog();
    const std::string huge(4 << 20, 'x');
    logInfo("answer: %s", huge.c_str());
    logError("name \x1b]0;title\a\nforged line");
    const std::vector<std::string> lines = h.logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[0].size(), kMaxLogMessageBytes + 64);
    EXPECT_NE(lines[0].find("bytes more)"), std::string::npos);
    // unsigned char keeps bytes of 0x80 and above positive; as negative values they would count as
    // control characters.
    for (const std::string& line : lines)
        for (unsigned char c : line) EXPECT_FALSE(c < 0x20 || c == 0x7f) << line.substr(0, 80);
    EXPECT_NE(lines[1].find("name \\x1b]0;title\\x07\\x0aforged line"), std::string::npos);
}

TEST(Random, ASeededSourceRepeatsAndTheDefaultVaries) {
    harness::Harness h;
    seedRandom(99);
    std::vector<std::uint32_t> a, b;
    for (int i = 0; i < 8; ++i) a.push_back(engine::random());
    seedRandom(99);
    for (int i = 0; i < 8; ++i) b.push_back(engine::random());
    EXPECT_EQ(a, b);
    seedRandom(100);
    EXPECT_NE(engine::random(), a[0]);
    int counts[3] = {};
    // About 1000 draws per remainder are expected. The seed 100 fixes the sequence, so the check
    // gives the same result on each run.
    for (int i = 0; i < 3000; ++i) ++counts[engine::random() % 3];
    for (int c : counts) EXPECT_GT(c, 800);
    resetRandomSource();  // arc4random
    std::uint32_t x = engine::random(), y = engine::random(), z = engine::random();
    EXPECT_FALSE(x == y && y == z);
    setRandomSource([] { return 7u; });
    EXPECT_EQ(engine::random(), 7u);
}

TEST(Clock, TheManualClockMovesOnlyWithFrames) {
    harness::Harness h;
    std::int64_t t0 = engine::clock().milliseconds();
    h.advance(1.5);
    EXPECT_EQ(engine::clock().milliseconds() - t0, 1500);
    h.step(1);
    // 1.5 s and one frame: 1,500,000 + 16,667 microseconds, the sixtieth of a second being rounded
    // up.
    EXPECT_EQ(engine::clock().microseconds() - t0 * 1000, 1'516'667);
    setClock(nullptr);
    WallClock wall;
    EXPECT_NEAR(double(engine::clock().microseconds()), double(wall.microseconds()), 5e6);
}

TEST(Language, ComesFromTheLocaleEnvironment) {
    harness::Harness h;
    struct Case {
        const char* lcAll;
        const char* lang;
        Language language;
        const char* code;
    };
    // A filled LC_ALL wins over LANG, as the Japanese row shows; an empty one counts as unset.
    // Nothing set and the C locale both mean English. The Korean code is kr, not the locale's ko,
    // and a language outside the known ones gives Other but the code en.
    const Case cases[] = {
        {"", "ko_KR.UTF-8", Language::Korean, "kr"},
        {"", "en_US.UTF-8", Language::English, "en"},
        {"", "", Language::English, "en"},
        {"", "C", Language::English, "en"},
        {"ja_JP.UTF-8", "ko_KR.UTF-8", Language::Japanese, "ja"},
        {"", "ar_EG", Language::Arabic, "ar"},
        {"", "zh_CN", Language::Chinese, "zh"},
        {"", "pt_BR", Language::Other, "en"},
    };
    std::string savedLang = getenv("LANG") ? getenv("LANG") : "";
    std::string savedAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    // LC_MESSAGES ranks between the two in the usual locale order and could decide the result in
    // place of LANG.
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Application::getCurrentLanguage(), c.language) << c.lang;
        EXPECT_EQ(Application::getCurrentLanguageCode(), c.code) << c.lang;
    }
    setenv("LANG", savedLang.c_str(), 1);
    setenv("LC_ALL", savedAll.c_str(), 1);
}

TEST(Application, RunCallsTheLaunchCallBackOnce) {
    harness::Harness h;
    struct App : Application {
        int launched = 0;
        bool ok = true;
        bool onLaunchFinished() override {
            ++launched;
            return ok;
        }
        void onEnterBackground() override {}
        void onEnterForeground() override {}
    };
    {
        App app;
        EXPECT_EQ(Application::instance(), &app);
        // run() returns 0 when the launch call-back reports success and 1 when it reports failure.
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launched, 1);
        app.ok = false;
        EXPECT_EQ(app.run(), 1);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

TEST(Audio, TheRecordingBackendRecordsRequestsAndState) {
    harness::Harness h;
    auto& audio = Audio::instance();
    audio.preloadEffect("Sound/a.wav");
    unsigned id = audio.playEffect("Sound/a.wav");
    audio.playBackgroundMusic("Sound/bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setEffectsVolume(2);
    EXPECT_EQ(audio.getEffectsVolume(), 1);
    audio.stopEffect(id);
    EXPECT_EQ(h.playedEffects(), (std::vector<std::string>{"Sound/a.wav"}));
    EXPECT_EQ(h.currentMusic(), "Sound/bgm.mp3");
    EXPECT_TRUE(h.audio().musicLoops());
    // One entry for each command: preload, play, music, pause, resume, volume and stop make 7. The
    // state queries leave none.
    EXPECT_EQ(h.audio().requests().size(), 7u);
    EXPECT_EQ(h.audio().requests().back().id, id);
}

TEST(Http, ContainersCarryTheExchangeAndRetainTheirTargets) {
    harness::Harness h;
    struct Target : Ref {
        long code = 0;
        Ref* sender = nullptr;
        void onResponse(Ref* s, HttpResponse* r) {
            sender = s;
            code = r->getResponseCode();
        }
    };
    auto* target = new Target();
    RefPtr<HttpRequest> req(HttpRequest::create());
    req->setUrl("http://127.0.0.1/x");
    req->setMethod(HttpRequest::Method::Post);
    req->setResponseCallback(target, &Target::onResponse);
    // One reference comes from new and one is held by the request; after the release below the
    // request alone keeps the target alive.
    EXPECT_EQ(target->referenceCount(), 2u);
    target->release();
    RefPtr<HttpResponse> resp(HttpResponse::create(req.get()));
    resp->setResponseCode(200);
    resp->responseData().assign({'o', 'k'});
    // Nothing is sent: the response is filled by hand and delivered straight to the target, which
    // also arrives as the sender.
    req->invokeCallback(resp.get());
    EXPECT_EQ(target->code, 200);
    EXPECT_EQ(target->sender, target);
    EXPECT_STREQ(req->getMethodName(), "POST");
    EXPECT_EQ(resp->getHttpRequest(), req.get());
}

TEST(Values, NumbersAndPointsParseFromStrings) {
    harness::Harness h;
    struct Case {
        const char* text;
        int i;
        double d;
        bool b;
    };
    // Parsing skips leading spaces and stops at the first character that does not fit, so " -3.5x"
    // gives -3.5, cut toward zero to -3 as an int. Text without a number gives 0; the word true is
    // 0 as a number but true as a bool.
    for (const Case& c : {Case{"42", 42, 42, true}, Case{" -3.5x", -3, -3.5, true}, Case{"", 0, 0, false},
                          Case{"abc", 0, 0, false}, Case{"true", 0, 0, true}, Case{"0", 0, 0, false},
                          Case{"30.000000", 30, 30, true}}) {
        RefPtr<String> s(String::create(c.text));
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.d) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    EXPECT_EQ(pointFromString("{12.5, -3}"), Vec2(12.5f, -3));
    EXPECT_EQ(pointFromString("{1,2}"), Vec2(1, 2));
    // Braces around exactly two numbers are required; otherwise the result is a default Vec2.
    EXPECT_EQ(pointFromString("1, 2"), Vec2());
    EXPECT_EQ(pointFromString("{1, 2, 3}"), Vec2());
    EXPECT_EQ(pointFromString("{a, b}"), Vec2());
    EXPECT_EQ(rectFromString("{{1, 2}, {3, 4}}"), Rect(1, 2, 3, 4));
    RefPtr<String> p(String::create("{7, 8}"));
    EXPECT_EQ(p->pointValue(), Vec2(7, 8));
    EXPECT_EQ(String::createWithFormat("%02d", 5)->getString(), "05");
    // Edges belong to the rectangle: the far corner is inside and touching at one corner counts as
    // an intersection, while a gap of 1 does not.
    EXPECT_EQ(Rect(0, 0, 10, 10).containsPoint({10, 10}), true);
    EXPECT_EQ(Rect(0, 0, 10, 10).intersects(Rect(10, 10, 1, 1)), true);
    EXPECT_EQ(Rect(0, 0, 10, 10).intersects(Rect(11, 0, 1, 1)), false);
}

}  // namespace
