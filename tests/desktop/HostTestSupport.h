#pragma once
// What the host tests and the probe game share: SDL events pushed into the queue as the window
// system would push them, a clock that steps one frame a reading, the text of a touch point and a
// layer that hears the keys while it is on the stage.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace hosttest {

// Asks the host to quit (it finishes the frame first).
inline void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// A press (SDL_KEYDOWN) or release (SDL_KEYUP) of `key`.
inline void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// Stands in for real time: every reading is one frame (1/60 s) later than the one before, so each
// pass of the host's loop runs exactly one step and nothing depends on how busy the machine is.
class SteppingClock final : public engine::Clock {
public:
    std::int64_t microseconds() const override { return now_ += 16'667; }
    void advance(std::int64_t us) { now_ += us; }

private:
    mutable std::int64_t now_ = 1'700'000'000'000'000;
};

// "x y", each rounded to a whole unit.
inline std::string pointText(engine::Vec2 p) {
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

// A layer that is a key delegate while it is on the stage.
class KeyLayer : public engine::Layer, public engine::KeyDelegate {
public:
    // A new `L`, initialised and autoreleased.
    template <class L>
    static L* make() {
        auto* layer = new L();
        layer->init();
        return engine::autoreleased(layer);
    }
    void onEnter() override {
        Layer::onEnter();
        engine::KeyDispatcher::instance().addDelegate(this);
    }
    void onExit() override {
        engine::KeyDispatcher::instance().removeDelegate(this);
        Layer::onExit();
    }
};

}  // namespace hosttest
