#pragma once
// What the host asks of whatever draws its frames: SDL's renderer (software into the window's
// framebuffer, SDL's GPU renderer, or the offscreen frame of --headless), or the engine's GLES2
// renderer in an SDL-made OpenGL ES 2.0 context on the window, the same GL path the phone draws
// with. The host presents after each frame the director drew (SDL's renderer presents itself).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace desktop {

class WindowRenderer {
public:
    virtual ~WindowRenderer() = default;

    // SDL's renderer in any of its forms.
    static std::unique_ptr<WindowRenderer> wrap(std::unique_ptr<engine::SdlRenderer> renderer);
    // The GLES2 renderer on `window` (made with SDL_WINDOW_OPENGL). Null, with the reason in
    // *error, when SDL cannot make a GLES2 context there.
    static std::unique_ptr<WindowRenderer> createGles(SDL_Window* window, std::string* error);

    virtual engine::Renderer* renderer() = 0;
    // The frame's size in pixels (the window's drawable size, or the offscreen surface's).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // The frame as the game sees it (see SdlRenderer::setLogicalSize); also takes up a new output size.
    virtual void setLogicalSize(int width, int height) = 0;
    virtual engine::Vec2 outputToLogical(const engine::Vec2& outputPoint) const = 0;
    virtual void setCaptureFrames(bool capture) = 0;
    virtual bool readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // The offscreen frame's new size (false for a window, which follows its own size).
    virtual bool resizeOffscreen(int width, int height) = 0;
    // Shows the frame just drawn.
    virtual void present() {}
    // For the log line: "software", "opengl", "GLES2 on <GL_RENDERER>".
    virtual std::string name() const = 0;
    // What OpenGL reports as its renderer when this draws with OpenGL, else "".
    virtual std::string glRendererName() const = 0;
    virtual bool isSoftware() const = 0;
};

}  // namespace desktop
