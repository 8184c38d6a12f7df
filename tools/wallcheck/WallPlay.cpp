/*
 * Alternates the autopilot's input with a 1/60 s field update and then reads the field's events,
 * until the wall is cleared or the counted frames reach the limit. The one seed starts two
 * separate random streams, the field's and the pilot's.
 */
#include "WallPlay.h"

#include <algorithm>
#include <memory>

#include "BrickField.h"

std::uint32_t SeededDraw::operator()() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

WallPlayResult playWall(int stage, const std::vector<std::string>& codes, std::uint64_t seed, int maxFrames,
                        PilotLimits limits) {
    // Shared, so that copies of the lambda advance one stream instead of each repeating it.
    auto draw = std::make_shared<SeededDraw>(seed);
    BrickField field(stage, codes, BrickSizes{}, [draw] { return (*draw)(); });
    BrickAutopilot pilot(seed, limits);
    WallPlayResult result;
    field.startGame();
    field.setTouchEnableTrue();
    while (!result.cleared && result.frames < maxFrames) {
        pilot.drive(field);
        field.mainScheduler(1.0f / 60);
        if (field.isStarted()) {
            // Only frames in which the field is started count towards maxFrames and the reported
            // time.
            ++result.frames;
            if (field.bricksLeft() <= 2) ++result.endgameFrames;
        }
        for (const Ball& ball : field.balls())
            result.longestWithoutTouch = std::max(result.longestWithoutTouch, ball.framesWithoutTouch());
        for (const BrickEvent& e : field.takeEvents()) {
            if (e.kind == BrickEventKind::LifeRemoved) ++result.livesLost;
            if (e.kind == BrickEventKind::StageFailed) {
                result.failed = true;
                // The life is added before startGame below resumes play on the same wall.
                field.addLife();
            }
            if (e.kind == BrickEventKind::LifeOver || e.kind == BrickEventKind::StageFailed) {
                field.startGame();
                field.setTouchEnableTrue();
            }
            if (e.kind == BrickEventKind::StageCleared) result.cleared = true;
        }
    }
    result.bricksLeft = field.bricksLeft();
    result.pathBends = field.pathBends();
    return result;
}
