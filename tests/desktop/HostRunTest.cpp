// Whole runs of the desktop host: in process around the probe game (touch, key and lifecycle
// delivery, refusals, screenshots), and the real executable headless (PNG output, repeatability).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopHost.h"
#include "ProbeApp.h"
#include "ScratchDir.h"
#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the bytes come back exactly as stored and two PNG files can be compared
// through it. A file that can't be opened gives an empty string and no error, so a caller that
// compares two results must also check that there is something in them.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own scratch directory, a cleared probe record and, afterwards, a reset
// engine. The in-process tests go through host(), which runs the host inside the test program with
// the probe game; the tests of the built program go through shell().
class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = hosttest::freshTestDir("tessel-host");
        // The record is shared by the whole process, so without this a test would still see the
        // events and launch count of the one before it.
        probe::record() = probe::Record{};
    }
    void TearDown() override {
        // hostMain runs in this process, so engine state left by one run would otherwise carry
        // over into the next test.
        engine::resetEngine();
        fs::remove_all(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before its path is handed to the host.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Puts the common options in front of the test's own, in a private copy of the list. The order
    // matters: a test can name an option again, as the MissingAssets refusal does with --assets,
    // and relies on the later value being the one that counts.
    int host(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--data-dir", (dir / "data").string(), "--assets", dir.string()});
        return desktop::hostMain(args, probe::entry(false));
    }
    // Runs a shell command; returns its exit status, with stderr in *err.
    int shell(const std::string& command, std::string* err = nullptr) {
        fs::path errFile = dir / "stderr.txt";
        // Standard output is dropped and stderr goes to a file in the scratch directory, which
        // each call overwrites. The command's own text comes first, so it may begin with
        // environment settings such as SDL_VIDEODRIVER=dummy.
        int raw = std::system((command + " >/dev/null 2>" + errFile.string()).c_str());
        if (err) *err = readAll(errFile);
        // std::system returns a wait status, not an exit code, so it has to be decoded. Anything
        // but a normal exit gives -1, which no real exit status can equal.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path dir;
};

// The first thing the probe notes: what the host told it.
std::string record0() { return probe::record().events.empty() ? "" : probe::record().events[0]; }

// Runs the host twice in one process, first with every choice given and then with most left at
// their defaults, and reads the launch line that the probe notes first. The option value ko
// reaches the game as kr.
TEST_F(HostRun, CommandLineChoicesReachTheGame) {
    ASSERT_EQ(host({"--frames", "2", "--lang", "ko", "--offline", "--promo-url", "http://127.0.0.1:9/p",
                    "--start", "menu", "--seed", "5"}),
              0);
    ASSERT_FALSE(probe::record().events.empty());
    std::string launch = probe::record().events[0];
    // rfind with position 0 can match only at the start, so this is a prefix test. The random draw
    // that ends the line is left out because its value isn't known beforehand.
    EXPECT_EQ(launch.rfind("launch lang kr online 0 promo http://127.0.0.1:9/p start menu random ", 0), 0u)
        << launch;
    // Both resets are needed between the runs: with the old record, events[0] would still be the
    // first launch line, and the engine would still hold the first run's state.
    probe::record() = probe::Record{};
    engine::resetEngine();
    ASSERT_EQ(host({"--frames", "2", "--lang", "en", "--seed", "5"}), 0);
    std::string again = probe::record().events[0];
    // The two spaces after promo surround an empty address, the default when no --promo-url is
    // given.
    EXPECT_EQ(again.rfind("launch lang en online 1 promo  start intro random ", 0), 0u) << again;
    // The same seed gives the same first draw.
    EXPECT_EQ(launch.substr(launch.rfind(' ')), again.substr(again.rfind(' ')));
}

TEST_F(HostRun, ScriptedInputReachesTheGameAtTheRightPointsAndFrames) {
    // Each line is a frame number, an action and its arguments. A plain key line stands for a
    // press and a release, while keydown and keyup give one each. The background line is repeated
    // on purpose: the game must hear of it only once.
    fs::path script = write("input.txt",
                            "# a drag, keys, and a trip to the background\n"
                            "2 down 100 200\n"
                            "3 move 110 210\n"
                            "4 up 120 220\n"
                            "5 key left\n"
                            "6 keydown space\n"
                            "8 keyup space\n"
                            "10 background\n"
                            "10 background\n"
                            "12 foreground\n");
    // The run has to last beyond frame 12, the last one in the script, or the later events would
    // never be delivered.
    ASSERT_EQ(host({"--frames", "20", "--input", script.string()}), 0);
    EXPECT_EQ(probe::record().launches, 1);
    // Window points (origin top-left) become engine points (y-up) in a 640 x 960 window.
    std::vector<std::string> expected = {record0(),       "began 100 760",  "began-design 100 760",
                                         "moved 110 750", "ended 120 740",  "key-down left",
                                         "key-up left",   "key-down space", "key-up space",
                                         "background",    "foreground"};
    EXPECT_EQ(probe::record().events, expected);
}

// A second paddown while the button is held and a second padup after its release add no events.
// Button b is still down when the game goes to the background at frame 8, so its key-up comes just
// before the background event, and the padup at frame 9 then finds nothing to release.
TEST_F(HostRun, ScriptedControllerButtonsArriveAsPadKeysOncePerHoldAndComeUpWithTheFocus) {
    fs::path script = write("input.txt",
                            "2 paddown dpleft\n"
                            "3 paddown dpleft\n"
                            "4 padup dpleft\n"
                            "4 padup dpleft\n"
                            "5 pad start\n"
                            "6 paddown b\n"
                            "8 background\n"
                            "9 padup b\n"
                            "10 foreground\n");
    ASSERT_EQ(host({"--frames", "12", "--input", script.string()}), 0);
    std::vector<std::string> expected = {
        record0(),          "key-down pad_dpleft", "key-up pad_dpleft", "key-down pad_start",
        "key-up pad_start", "key-down pad_b",      "key-up pad_b",      "background",
        "foreground"};
    EXPECT_EQ(probe::record().events, expected);
}

TEST_F(HostRun, WindowSizeScalesNothingHeadlessAndScreenshotsHaveItsSize) {
    fs::path script = write("input.txt", "2 down 10 20\n2 up 10 20\n");
    fs::path at3 = dir / "three.png", last = dir / "last.png";
    ASSERT_EQ(host({"--window", "320x480", "--frames", "6", "--input", script.string(), "--screenshot-at",
                    "3:" + at3.string(), "--screenshot", last.string()}),
              0);
    // In a window 480 high, y 20 from the top becomes 480 - 20 = 460. The design line gives the
    // same touch at twice the scale, 20 and 920, since the design frame is 640 x 960.
    EXPECT_EQ(probe::record().events,
              (std::vector<std::string>{record0(), "began 10 460", "began-design 20 920", "ended 10 460"}));
    for (const fs::path& p : {at3, last}) {
        SDL_Surface* s = IMG_Load(p.c_str());
        ASSERT_TRUE(s) << p;
        EXPECT_EQ(s->w, 320);
        EXPECT_EQ(s->h, 480);
        SDL_FreeSurface(s);
    }
}

// "r,g,b" of a pixel of a loaded picture.
std::string rgbAt(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    // Rows are stepped by pitch, the real length of a row in bytes, because a surface may pad its
    // rows beyond width times pixel size.
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * s->format->BytesPerPixel), s->format, &r, &g, &b);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// The touch lines of the probe's record (its design-frame lines left out).
std::vector<std::string> touches() {
    std::vector<std::string> lines;
    // The space after the word matters: it keeps out the began-design lines, which share the same
    // beginning. Moves are left out too.
    for (const auto& e : probe::record().events)
        if (e.rfind("began ", 0) == 0 || e.rfind("ended ", 0) == 0) lines.push_back(e);
    return lines;
}

// A 320 x 480 frame on a 1280 x 720 output: 266 columns shown on each side (852 x 480 in all), at
// 1.5 output pixels a point, one spare output column on the left. The probe paints the frame only.
TEST_F(HostRun, AScriptedResizeWidensTheShownAreaAndTouchesInItsBandsLandBesideTheFrame) {
    fs::path script = write("input.txt",
                            "2 resize 1280 720\n"
                            "3 down 20 360\n3 up 20 360\n"
                            "4 down 640 360\n4 up 640 360\n"
                            "5 down 1260 90\n5 up 1260 90\n");
    fs::path shot = dir / "wide.png";
    desktop::GameEntry entry = probe::entry(false);
    std::vector<engine::Rect> areas;  // the area shown after each frame
    // The hook adds one entry a frame, so areas[n] belongs to frame n + 1. The vector is captured
    // by reference and must outlive the hostMain call.
    entry.afterFrame = [&](long) { areas.push_back(engine::Director::instance().getVisibleArea()); };
    // Calls hostMain directly because host() builds its own probe entry, which would lack the hook
    // set above.
    ASSERT_EQ(desktop::hostMain(
                  {"--headless", "--data-dir", (dir / "data").string(), "--assets", dir.string(), "--window",
                   "320x480", "--frames", "8", "--input", script.string(), "--screenshot", shot.string()},
                  entry),
              0);
    // Worked through for the first touch: (20 - 1) / 1.5 - 266 is about -253, and 480 - 360 / 1.5
    // = 240. The touch at 1260, 90 gives 1259 / 1.5 - 266, about 573, and 480 - 60 = 420. Both lie
    // outside the frame's 0 to 320 and must still be delivered.
    EXPECT_EQ(touches(), (std::vector<std::string>{"began -253 240", "ended -253 240", "began 160 240",
                                                   "ended 160 240", "began 573 420", "ended 573 420"}));
    ASSERT_EQ(areas.size(), 8u);
    EXPECT_EQ(areas[0], engine::Rect(0, 0, 320, 480)) << engine::toString(areas[0]);
    // The resize is scripted for frame 2, so the second entry is already wide. The height stays
    // 480 and the origin moves left by the 266 columns of the left band.
    EXPECT_EQ(areas[1], engine::Rect(-266, 0, 852, 480)) << engine::toString(areas[1]);
    EXPECT_EQ(areas[7], areas[1]);

    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // The frame covers output columns 400 to 879 and every row; the bands around it are black.
    const std::string frame = "40,90,160", black = "0,0,0";
    // Columns 401 and 878 lie one inside the frame's edges, and the black samples below start at
    // 398 and 881, so the columns right at the border are not tested. Rows 0 and 719 show that the
    // frame fills the full height.
    for (auto [x, y] : {std::pair{640, 360}, {401, 360}, {878, 360}, {640, 0}, {640, 719}})
        EXPECT_EQ(rgbAt(s, x, y), frame) << x << "," << y;
    for (auto [x, y] : {std::pair{398, 360}, {881, 360}, {0, 0}, {1279, 719}})
        EXPECT_EQ(rgbAt(s, x, y), black) << x << "," << y;
    SDL_FreeSurface(s);
}

// One row of the refusal table: the name becomes part of the test's name, and the arguments are
// added after those that host() supplies.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* script;  // written to input.txt and passed with --input when not null
};

class HostRefusal : public HostRun, public ::testing::WithParamInterface<Refusal> {};

// Status 2 alone would not show when the refusal came; the launch count of zero shows that the
// game never began. For the malformed script, whose first line is valid, this means the whole
// script is checked before the launch.
TEST_P(HostRefusal, ExitsWithStatusTwoBeforeTheGameStarts) {
    std::vector<std::string> args = GetParam().args;
    if (GetParam().script) {
        args.push_back("--input");
        args.push_back(write("input.txt", GetParam().script).string());
    }
    EXPECT_EQ(host(args), 2);
    EXPECT_EQ(probe::record().launches, 0);
}

// The last argument names each case after its row, so row names must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Table, HostRefusal,
    ::testing::Values(Refusal{"UnofferedScreen", {"--start", "hexa"}, nullptr},
                      Refusal{"MalformedScript", {}, "1 down 1 1\n2 jump\n"},
                      Refusal{"MissingScript", {"--input", "/nonexistent/input.txt"}, nullptr},
                      Refusal{"MissingAssets", {"--assets", "/nonexistent/assets"}, nullptr},
                      Refusal{"BadOption", {"--frames", "many"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef TESSEL_EXECUTABLE
TEST_F(HostRun, TheRealExecutableRunsHeadlessAndRepeatsItselfByteForByte) {
    fs::path script = write("input.txt", "30 down 320 480\n32 move 330 470\n34 up 330 470\n60 key space\n");
    auto run = [&](const std::string& png) {
        // Whatever the first run stored must be gone before the second, or the two would not start
        // from the same state.
        fs::remove_all(dir / "data");
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + TESSEL_EXECUTABLE +
                          " --headless --offline --frames 120 --seed 42 --data-dir " +
                          (dir / "data").string() + " --input " + script.string() + " --screenshot " +
                          (dir / png).string();
        return shell(cmd);
    };
    ASSERT_EQ(run("a.png"), 0);
    ASSERT_EQ(run("b.png"), 0);
    SDL_Surface* s = IMG_Load((dir / "a.png").c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
    std::string a = readAll(dir / "a.png"), b = readAll(dir / "b.png");
    // Two unreadable files would both be read as empty strings and compare equal, so the size is
    // checked before the comparison means anything.
    EXPECT_GT(a.size(), 1000u);
    // A plain truth test keeps a failure short; EXPECT_EQ would print both binary files.
    EXPECT_TRUE(a == b) << "same seed and input gave different pictures";
}

// The dynamic loader lists every library it opens (LD_DEBUG=files): a run that never fetches never
// opens libcurl or the TLS library, and the intro's first promotion request opens both.
TEST_F(HostRun, TheRealExecutableOpensTheNetworkLibrariesOnlyForTheFetch) {
    auto loaded = [&](const std::string& options) {
        std::string err;
        const std::string cmd = std::string("LD_DEBUG=files SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                                TESSEL_EXECUTABLE + " --headless --data-dir " + (dir / "data").string() +
                                " " + options;
        // The ASSERT macros can't be used in a lambda that returns a value, so a failed run is
        // reported here and the checks go on with what it wrote.
        EXPECT_EQ(shell(cmd, &err), 0) << cmd;
        return err;
    };
    const std::string offline = loaded("--offline --frames 400");
    EXPECT_EQ(offline.find("libcurl"), std::string::npos);
    EXPECT_EQ(offline.find("libssl"), std::string::npos);
    // Guards the two checks above: they would also pass on an empty listing, so a library that
    // must be loaded has to appear in it.
    EXPECT_NE(offline.find("libSDL2"), std::string::npos) << "LD_DEBUG listed nothing";
    // This run is not offline, yet libcurl must stay unopened: starting at the menu skips the
    // intro and with it the request.
    const std::string menu = loaded("--start menu --frames 60 --promo-url http://127.0.0.1:9/p");
    EXPECT_EQ(menu.find("libcurl"), std::string::npos);
    // Port 9 refuses at once; the request is made once the logo has played.
    const std::string online = loaded("--frames 400 --promo-url http://127.0.0.1:9/p");
    EXPECT_NE(online.find("libcurl"), std::string::npos);
    EXPECT_NE(online.find("libssl"), std::string::npos);
}

// A 640 x 960 frame full screen on 1920 x 1080: the menu fills the bands on both sides with its
// art (1706 x 960 points at 1.125 pixels a point; the frame covers columns 600 to 1319).
TEST_F(HostRun, TheRealExecutableFillsTheSideBandsOfAWideOutput) {
    fs::path script = write("input.txt", "2 resize 1920 1080\n");
    fs::path shot = dir / "wide.png";
    std::string err;
    ASSERT_EQ(
        shell(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + TESSEL_EXECUTABLE +
                  " --headless --offline --start menu --frames 30 --data-dir " + (dir / "data").string() +
                  " --input " + script.string() + " --screenshot " + shot.string(),
              &err),
        0)
        << err;
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1920);
    EXPECT_EQ(s->h, 1080);
    // The sampled ranges stop a few columns short of the frame on either side, so rounding at its
    // edges can't count. With a step of 40, each band gives 15 columns by 27 rows, 405 samples,
    // and fewer than 40 of them may be black. That leaves room for dark spots in the art but not
    // for an unpainted band.
    for (auto [from, to] : {std::pair{0, 596}, {1323, 1920}}) {
        int samples = 0, black = 0;
        for (int y = 0; y < s->h; y += 40)
            for (int x = from; x < to; x += 40, ++samples) black += rgbAt(s, x, y) == "0,0,0";
        EXPECT_LT(black, samples / 10)
            << "columns " << from << " to " << to << ": " << black << " of " << samples << " samples black";
    }
    SDL_FreeSurface(s);
}

TEST_F(HostRun, TheRealExecutableRefusesBadCommandLinesWithOneLine) {
    std::string err;
    EXPECT_EQ(shell(std::string(TESSEL_EXECUTABLE) + " --headless --bogus", &err), 2);
    EXPECT_NE(err.find("unknown option --bogus"), std::string::npos) << err;
    // Counting line ends makes sure that the message is the whole of the output, with no usage
    // text or second error after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(shell(std::string(TESSEL_EXECUTABLE) + " --help"), 0);
    EXPECT_EQ(shell(std::string(TESSEL_EXECUTABLE) + " --headless --start credits"), 2);
    // Every game of the menu is part of this build: its start name runs.
    EXPECT_EQ(shell(std::string(TESSEL_EXECUTABLE) + " --headless --frames 2 --start hexa", &err), 0) << err;
}
#endif

}  // namespace
