// A seeded bot plays whole stages through the keyboard, the way a player at the desktop would:
// it launches with space and holds the arrows to be under the next descending ball, hitting it
// at a seeded offset so that the ball reaches every part of the wall. Each stage ends in its
// result, and the records file, read back with Python's plistlib, holds the grade the panel
// showed. The desktop host replays the same seed and input to the same picture.
#include "BrickScreenFixture.h"
#include "BrickStage.h"
#include "DesktopHost.h"
#include "GameEntry.h"
#include "KeyBot.h"

#include <engine/Random.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brickscreen {
namespace {

namespace fs = std::filesystem;

// At most this many frames per stage (about eleven minutes of play).
constexpr int kMaxFrames = 40000;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The brick grades of the records file as plistlib reads them: "stage=grade" per entry.
std::string plistGrades(const std::string& path) {
    const std::string script =
        (fs::temp_directory_path() / ("tessel-brick-grades-" + std::to_string(getpid()) + ".py")).string();
    std::ofstream(script)
        << "import plistlib, sys\n"
           "root = plistlib.load(open(sys.argv[1], 'rb'))\n"
           "grades = {int(k[14:]): v['Grade'] for k, v in root.items() if k.startswith('brick_stage - ')}\n"
           "for n in sorted(grades):\n"
           "    print('%d=%s' % (n, grades[n]))\n";
    const std::string out = run("/usr/bin/python3 " + script + " '" + path + "'");
    fs::remove(script);
    return out;
}

class BrickBot : public BrickScreen, public ::testing::WithParamInterface<int> {};

TEST_P(BrickBot, PlaysTheStageToItsResultAndTheRecordsHoldItsGrade) {
    const int stage = GetParam();
    engine::seedRandom(1000 + static_cast<std::uint64_t>(stage));
    KeyBot bot(static_cast<std::uint64_t>(stage));
    enter(stage);
    int frames = 0;
    while (game() && game()->panel() != GameScreen::Panel::Result && frames < kMaxFrames) {
        bot.drive(game()->field());
        h.step();
        ++frames;
    }
    bot.hold(nullptr);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result) << "no result after " << frames << " frames";
    const int grade = game()->grade();
    std::printf("stage %d: grade %d after %d frames, score %d\n", stage, grade, frames,
                game()->field().score());

    std::ostringstream expected;
    for (int s = 1; s <= BrickStage::kStageCount; ++s)
        expected << s << "=" << (s == stage ? grade : 0) << "\n";
    EXPECT_EQ(plistGrades(GameRecords::path()), expected.str());
}

INSTANTIATE_TEST_SUITE_P(Stages, BrickBot, ::testing::Values(1, 13, 75, 150),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

// The desktop host, headless, twice with the same seed and input: the same picture.
TEST(BrickReplay, TheSameSeedAndInputGiveTheSameFinalScreenshot) {
    const fs::path dir = fs::temp_directory_path() / ("tessel-brick-replay-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << "250 key space\n260 keydown right\n300 keyup right\n"
                                        "320 keydown left\n400 keyup left\n420 down 300 700\n"
                                        "424 move 340 700\n428 move 380 700\n430 up 380 700\n";
    auto shot = [&](const std::string& name) {
        fs::remove_all(dir / "data");
        const int status = desktop::hostMain(
            {"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--frames", "900", "--seed", "13",
             "--start", "brick:13", "--data-dir", (dir / "data").string(), "--input",
             (dir / "input.txt").string(), "--screenshot", (dir / name).string()},
            desktop::gameEntry());
        EXPECT_EQ(status, 0);
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string a = shot("a.png"), b = shot("b.png");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "same seed and input gave different pictures";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace brickscreen
