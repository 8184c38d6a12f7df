#pragma once
// Where a benchmark's frames go: a real window when there is a display (the X server of the
// session, or the virtual one bench/run.sh starts), else an offscreen frame. In a window each
// frame is presented as the desktop host presents it: the software renderer drawing into the
// window's framebuffer, unchanged frames skipped, changed ones redrawn and presented where they
// changed. The counter "presented" says which it was (1: window, 0: offscreen, nothing presented).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <engine/Director.h>
#include <engine/sdl/SdlRenderer.h>

class FrameOutput {
public:
    FrameOutput(int width, int height) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const bool headless = (driver && std::strcmp(driver, "dummy") == 0) || !std::getenv("DISPLAY");
        if (!headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            video_ = true;
            window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                       height, SDL_WINDOW_SHOWN);
            if (window_)
                renderer_ =
                    engine::SdlRenderer::createForWindow(window_, engine::SdlRenderer::Kind::Software);
            if (renderer_ && (renderer_->outputWidth() != width || renderer_->outputHeight() != height))
                renderer_.reset();  // the window manager gave it another size
            pump();
        }
        if (!renderer_) renderer_ = engine::SdlRenderer::createOffscreen(width, height);
        engine::Director::instance().setSkipUnchangedFrames(true);
    }
    ~FrameOutput() {
        engine::Director::instance().setRenderer(nullptr);
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    engine::SdlRenderer* renderer() const { return renderer_.get(); }
    bool presents() const { return window_ && renderer_; }
    // The window's events, as a host handles them between frames.
    void pump() {
        if (!video_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
    }
    void report(benchmark::State& state) const { state.counters["presented"] = presents() ? 1 : 0; }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};
