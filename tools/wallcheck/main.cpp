// Plays brick walls with the autopilot and reports how they went, for designing walls and for
// checking the shipped ones.
//
//   brick-wallcheck [--seeds N] [--first-seed S] [--max-seconds T] [--threads J] [--stages A-B]
//       plays the walls built into the game: one line per stage
//   brick-wallcheck --candidates FILE ...
//       plays the walls of FILE, one "name<TAB>stage<TAB>codes" a line: one line per wall
//
// Each output line: name stage seeds cleared median_s p90_s max_s mean_lives_lost failed
// longest_without_touch_s path_bends endgame_p90_s per_seed: `failed` counts plays that lost
// every life before the clear (they play on), the longest flight without touching the paddle
// or a breakable brick is over all seeds, path bends are summed, the endgame is the time with
// at most two breakable bricks left, and per_seed is a string of 1 (cleared) and 0 by seed;
// times of uncleared plays count as endless.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BrickStage.h"
#include "WallPlay.h"

namespace {

struct Wall {
    std::string name;
    int stage = 1;
    std::vector<std::string> codes;
};

struct Options {
    int seeds = 20;
    int firstSeed = 1;
    int maxSeconds = 900;
    int threads = 0;
    int fromStage = 1, toStage = BrickStage::kStageCount;
    std::string candidates;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--seeds" && (v = value()))
            o.seeds = std::atoi(v);
        else if (a == "--first-seed" && (v = value()))
            o.firstSeed = std::atoi(v);
        else if (a == "--max-seconds" && (v = value()))
            o.maxSeconds = std::atoi(v);
        else if (a == "--threads" && (v = value()))
            o.threads = std::atoi(v);
        else if (a == "--candidates" && (v = value()))
            o.candidates = v;
        else if (a == "--stages" && (v = value())) {
            if (std::sscanf(v, "%d-%d", &o.fromStage, &o.toStage) == 1) o.toStage = o.fromStage;
        } else {
            std::fprintf(stderr, "unknown or incomplete option %s\n", a.c_str());
            return false;
        }
    }
    return o.seeds > 0;
}

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

std::vector<Wall> loadWalls(const Options& o) {
    std::vector<Wall> walls;
    if (o.candidates.empty()) {
        for (int s = o.fromStage; s <= o.toStage; ++s) walls.push_back({std::to_string(s), s, {}});
        return walls;
    }
    std::ifstream in(o.candidates);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> parts = split(line, '\t');
        if (parts.size() != 3) continue;
        walls.push_back({parts[0], std::atoi(parts[1].c_str()), split(parts[2], ' ')});
    }
    return walls;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    const std::vector<Wall> walls = loadWalls(o);
    const std::size_t jobs = walls.size() * o.seeds;
    std::vector<WallPlayResult> results(jobs);
    std::atomic<std::size_t> nextJob{0};
    const int threads = o.threads > 0 ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t j; (j = nextJob++) < jobs;) {
                const Wall& w = walls[j / o.seeds];
                results[j] = playWall(w.stage, w.codes, o.firstSeed + j % o.seeds, o.maxSeconds * 60);
            }
        });
    }
    for (std::thread& t : pool) t.join();

    for (std::size_t i = 0; i < walls.size(); ++i) {
        std::vector<double> seconds, endgame;
        int cleared = 0, lives = 0, failed = 0, longest = 0, bends = 0;
        std::string perSeed;
        for (int s = 0; s < o.seeds; ++s) {
            const WallPlayResult& r = results[i * o.seeds + s];
            perSeed += r.cleared ? '1' : '0';
            seconds.push_back(r.cleared ? r.frames / 60.0 : 1e9);
            cleared += r.cleared;
            endgame.push_back(r.endgameFrames / 60.0);
            lives += r.livesLost;
            failed += r.failed;
            longest = std::max(longest, r.longestWithoutTouch);
            bends += r.pathBends;
        }
        std::sort(seconds.begin(), seconds.end());
        std::sort(endgame.begin(), endgame.end());
        auto quantile = [](const std::vector<double>& v, double q) {
            return v[std::min(v.size() - 1, std::size_t(q * v.size()))];
        };
        auto at = [&](double q) { return quantile(seconds, q); };
        std::printf("%s %d %d %d %.1f %.1f %.1f %.2f %d %.1f %d %.1f %s\n", walls[i].name.c_str(),
                    walls[i].stage, o.seeds, cleared, at(0.5), at(0.9), seconds.back(),
                    double(lives) / o.seeds, failed, longest / 60.0, bends, quantile(endgame, 0.9),
                    perSeed.c_str());
    }
    return 0;
}
