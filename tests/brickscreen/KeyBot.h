#pragma once
// A seeded player for whole stages through the keyboard: it launches with space and holds the
// arrows to be under the next descending ball, hitting it at a seeded offset so that the ball
// reaches every part of the wall.
#include "BrickBreak.h"

#include <engine/Keyboard.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace brickscreen {

class KeyBot {
public:
    explicit KeyBot(std::uint64_t seed) : state_(seed) {}

    // One frame of keys for the field as it stands.
    void drive(const BrickField& field) {
        if (!field.isTouchEnabled()) {
            hold(nullptr);
            return;
        }
        bool resting = false;
        for (const Ball& b : field.balls()) resting = resting || (b.getIsAlive() && !b.isLaunch());
        if (resting && ++restFrames_ > 8) {
            engine::KeyDispatcher::instance().keyDown("space");
            engine::KeyDispatcher::instance().keyUp("space");
            restFrames_ = 0;
        }
        const float target = targetX(field);
        const float x = field.paddle().position().x;
        const float step = (field.paddleMaxX() - field.paddleMinX()) / (BrickBreak::kKeyCrossSeconds * 60);
        hold(target > x + step / 2 ? "right" : target < x - step / 2 ? "left" : nullptr);
    }

    void hold(const char* name) {
        if (held_ && (!name || held_ != std::string(name))) {
            engine::KeyDispatcher::instance().keyUp(held_);
            held_ = nullptr;
        }
        if (name && !held_) {
            engine::KeyDispatcher::instance().keyDown(name);
            held_ = name;
        }
    }

private:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

    // Where the lowest descending ball comes down, folded at the side walls, plus this ball's
    // seeded aiming offset.
    float targetX(const BrickField& field) {
        const BrickSizes& sizes = field.sizes();
        const Ball* aim = nullptr;
        for (const Ball& b : field.balls())
            if (b.getIsAlive() && b.isLaunch() && b.getVY() < 0 &&
                (!aim || b.position().y < aim->position().y))
                aim = &b;
        if (!aim) return field.paddle().position().x;
        if (aim->id() != aimedBall_ || !wasDescending_) {
            aimedBall_ = aim->id();
            offset_ = (static_cast<float>(next() % 61) - 30) / 100 * field.paddle().size().width;
        }
        wasDescending_ = true;
        const float k = aim->getSpeed();
        const float paddleTop =
            BrickField::kPaddleY + field.paddle().size().height / 2 + aim->size().height / 2;
        const float frames = std::max(0.0f, (aim->position().y - paddleTop) / std::fabs(aim->getVY() * k));
        const float left = 40, right = sizes.box.width - 40, span = right - left;
        float x = aim->position().x - left + aim->getVX() * k * frames;
        x = std::fmod(std::fabs(x), 2 * span);
        if (x > span) x = 2 * span - x;
        return left + x - offset_;
    }

    std::uint64_t state_;
    const char* held_ = nullptr;
    int restFrames_ = 0;
    int aimedBall_ = -1;
    float offset_ = 0;
    bool wasDescending_ = false;
};

}  // namespace brickscreen
