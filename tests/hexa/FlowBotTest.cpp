// Whole Hexa games headless. A seeded player plays through the keys and the controller's names
// to the result; the records file is then read back by Python's plistlib. The real executable
// replays a seeded game from an input script twice and must draw the same last frame and write
// the same records.
#include "HexaFlowFixture.h"

#include "GameRecords.h"

#include <engine/Random.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hexaflow {
namespace {

namespace fs = std::filesystem;

// "BestScoreHexa" of a records file as Python's plistlib reads it ("" when it cannot).
std::string bestScoreByPlistlib(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 -c \"import plistlib,sys; "
        "print(plistlib.load(open(sys.argv[1],'rb'))['BestScoreHexa'])\" '" +
        path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BotTest : public HexaFlow {
protected:
    void press(const char* key) {
        keys().keyDown(key);
        keys().keyUp(key);
    }
    // Plays until the result shows: for every new piece, usually the simple player's column and
    // colour cycle, now and then a column drawn from the seeded random source, then a hard drop.
    // Keys and controller names take turns.
    void play(int maxFrames) {
        int lastId = -1;
        for (int frame = 0; frame < maxFrames && !resultShown(); ++frame) {
            h.step();
            if (!board().pieceActive() || board().blockCells().empty()) continue;
            const int id = board().blockCells().front().id;
            if (id == lastId) continue;
            lastId = id;
            hexatest::Placement p = hexatest::bestPlacement(board());
            if (engine::random() % 5 == 0) p = {static_cast<int>(engine::random() % 7), 0};
            const bool pad = pieces_ % 2 == 1;
            for (int i = 0; i < p.rotations; ++i) press(pad ? "pad_a" : "up");
            for (int c = pieceColumn(); c > p.column; --c) press(pad ? "pad_dpleft" : "left");
            for (int c = pieceColumn(); c < p.column; ++c) press(pad ? "pad_dpright" : "right");
            press(pad ? "pad_b" : "space");
            ++pieces_;
        }
    }
    int pieces_ = 0;
};

TEST_F(BotTest, PlaysAWholeGameToItsResultAndTheRecordsReadBack) {
    GameRecords::initUserData();
    enterHexa();
    play(60 * 60 * 30);
    ASSERT_TRUE(resultShown()) << "after " << pieces_ << " pieces";
    EXPECT_GT(pieces_, 20);
    EXPECT_GT(board().totalRemoved(), 0);
    const int score = status().score;
    EXPECT_EQ(board().score(), score);
    EXPECT_EQ(GameRecords::bestScoreHexa(), score);
    EXPECT_EQ(bestScoreByPlistlib(GameRecords::path()), std::to_string(score));
    EXPECT_TRUE(bridge().sent("KA_ReportScore", "tessel_leaderboard_hexa/--/" + std::to_string(score)));
}

#ifdef TESSEL_EXECUTABLE
// Runs the real program headless on a seeded game; true when it exited 0.
bool runHexa(const fs::path& dir, const fs::path& script, const std::string& png) {
    fs::remove_all(dir / "data");
    const std::string command =
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + TESSEL_EXECUTABLE +
        " --headless --offline --start hexa --seed 7 --frames 1800 --data-dir " + (dir / "data").string() +
        " --input " + script.string() + " --screenshot " + (dir / png).string() + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

TEST(BotReplay, TheSameSeedAndInputGiveTheSameLastFrameAndRecords) {
    const fs::path dir = fs::temp_directory_path() / ("tessel-hexa-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // From the first spawn on, every piece is moved by a column pattern and dropped: the stack
    // tops out well before the last frame.
    std::ofstream script(dir / "input.txt");
    const char* moves[] = {"left", "right", "up", "left left", "right right", "", "up up", "left left left"};
    int frame = 300;
    for (int piece = 0; piece < 80; ++piece, frame += 20) {
        std::istringstream words(moves[piece % 8]);
        std::string key;
        int at = frame;
        while (words >> key) script << at++ << " key " << key << "\n";
        script << at << " key space\n";
    }
    script.close();
    ASSERT_TRUE(runHexa(dir, dir / "input.txt", "a.png"));
    const std::string recordsA = readAll(dir / "data" / "gamedata.plist");
    const std::string best = bestScoreByPlistlib((dir / "data" / "gamedata.plist").string());
    ASSERT_TRUE(runHexa(dir, dir / "input.txt", "b.png"));
    const std::string a = readAll(dir / "a.png"), b = readAll(dir / "b.png");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "same seed and input gave different pictures";
    EXPECT_EQ(readAll(dir / "data" / "gamedata.plist"), recordsA);
    ASSERT_FALSE(best.empty()) << "no BestScoreHexa in the records";
    EXPECT_GT(std::stoi(best), 0) << "the game reached its result and saved its score";
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace hexaflow
