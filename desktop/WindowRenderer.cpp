/*
 * Adapts two kinds of drawing back end to the one interface the host uses. Both adapters live in
 * this file's unnamed namespace, so callers get them only through the two factory functions at the
 * end. Nearly all calls go straight to the engine renderer each adapter owns; the GLES one also
 * manages its GL context, asks SDL for the output size and swaps the window's buffers.
 */
#include "WindowRenderer.h"

#include "engine/Log.h"
#include "engine/gles/GlesRenderer.h"

namespace desktop {
namespace {

// Pure forwarding around an owned SdlRenderer. It leaves present() as the inherited no-op, because
// that renderer shows its own frames.
class SdlWindowRenderer : public WindowRenderer {
public:
    explicit SdlWindowRenderer(std::unique_ptr<engine::SdlRenderer> r) : r_(std::move(r)) {}
    engine::Renderer* renderer() override { return r_.get(); }
    int outputWidth() const override { return r_->outputWidth(); }
    int outputHeight() const override { return r_->outputHeight(); }
    void setLogicalSize(int width, int height) override { r_->setLogicalSize(width, height); }
    engine::Vec2 outputToLogical(const engine::Vec2& p) const override { return r_->outputToLogical(p); }
    void setCaptureFrames(bool capture) override { r_->setCaptureFrames(capture); }
    bool readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return r_->readWindowPixels(rgba, width, height);
    }
    bool resizeOffscreen(int width, int height) override { return r_->resizeOffscreen(width, height); }
    std::string name() const override { return r_->name(); }
    std::string glRendererName() const override { return r_->glRendererName(); }
    bool isSoftware() const override { return r_->isSoftware(); }

private:
    std::unique_ptr<engine::SdlRenderer> r_;
};

// Owns the GL context and the renderer living in it, but not the window, which must outlive this
// object because the destructor still uses it.
class GlesWindowRenderer : public WindowRenderer {
public:
    GlesWindowRenderer(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~GlesWindowRenderer() override {
        // Its GL objects go with the context it was made in.
        SDL_GL_MakeCurrent(window_, context_);
        // Reset by hand because members are destroyed only after the destructor body, when the
        // context would already be deleted.
        r_.reset();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // Needs the context to be current. Until it has succeeded r_ is null, and the forwarding
    // methods must not be called.
    bool open(std::string* error) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        r_ = engine::GlesRenderer::create(w, h, error);
        return r_ != nullptr;
    }
    engine::Renderer* renderer() override { return r_.get(); }
    int outputWidth() const override { return drawable().first; }
    int outputHeight() const override { return drawable().second; }
    void setLogicalSize(int width, int height) override {
        const auto [w, h] = drawable();
        // This class passes a changed window size to the renderer only here, so call
        // setLogicalSize after a resize even if the logical size stays the same.
        r_->setOutputSize(w, h);
        r_->setLogicalSize(width, height);
    }
    engine::Vec2 outputToLogical(const engine::Vec2& p) const override { return r_->outputToLogical(p); }
    void setCaptureFrames(bool capture) override { r_->setCaptureFrames(capture); }
    bool readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return r_->readWindowPixels(rgba, width, height);
    }
    bool resizeOffscreen(int, int) override { return false; }
    void present() override { SDL_GL_SwapWindow(window_); }
    std::string name() const override { return "GLES2 on " + r_->glRendererName(); }
    std::string glRendererName() const override { return r_->glRendererName(); }
    bool isSoftware() const override { return false; }

private:
    // Asked anew on each call, so it follows resizes. These are pixels: a high-DPI window of 800 x
    // 600 points at scale 2 gives 1600 x 1200.
    std::pair<int, int> drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<engine::GlesRenderer> r_;
};

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::wrap(std::unique_ptr<engine::SdlRenderer> renderer) {
    // A null renderer stays null, so the methods of the wrapper can use r_ unchecked.
    if (!renderer) return nullptr;
    return std::make_unique<SdlWindowRenderer>(std::move(renderer));
}

std::unique_ptr<WindowRenderer> WindowRenderer::createGles(SDL_Window* window, std::string* error) {
    // SDL reads these attributes when it creates the context, so they have to be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Also makes the new context current, which the swap interval and open() below depend on.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = std::string("no GLES2 context: ") + SDL_GetError();
        return nullptr;
    }
    // Vsync paces the loop when the driver offers it; the fixed-step clock keeps game time right.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    auto r = std::make_unique<GlesWindowRenderer>(window, context);
    // The context already belongs to r, so a failed open deletes it through the destructor; the
    // window remains the caller's.
    if (!r->open(error)) return nullptr;
    return r;
}

}  // namespace desktop
