#pragma once
// The SDL2 implementation of Renderer, for hosts (the game never includes this).
//
// Two forms: on a window (a GPU renderer with vsync, or SDL's software renderer drawing straight
// into the window's own framebuffer; the host chooses), or offscreen (the software renderer drawing into a memory surface;
// needs no display and works under SDL_VIDEODRIVER=dummy). Both draw the same pixels for the same
// calls apart from GPU sampling differences in the window form.
//
// Textures are uploaded on first use and again when their pixels change; the upload belongs to
// this renderer (another renderer uploads its own copy). Destroy the renderer before the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PixelClip.h"
#include "engine/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;

namespace engine {
namespace sdl {
class TransformCache;
struct Canvas;
struct PixelImage;
struct PixelTransform;
struct SourceRect;
struct Upload;
}  // namespace sdl

class SdlRenderer : public Renderer {
public:
    enum class Kind { Gpu, Software };
    // Null, with the reason in *error, when no renderer can be made for the window. Gpu falls back
    // to Software when the driver offers no accelerated renderer (isSoftware() tells).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, Kind kind,
                                                        std::string* error = nullptr);
    // An offscreen frame of width x height pixels. Null when the sizes are not positive.
    // Null (reason in *error) for a size outside surfaceSizeAllowed (SurfaceSize.h).
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string* error = nullptr);
    ~SdlRenderer() override;

    // The frame's size in pixels (the window's drawable size, or the offscreen surface's).
    int outputWidth() const;
    int outputHeight() const;
    // Resizes the offscreen surface (ignored for a window, which follows its own size). A size
    // outside surfaceSizeAllowed (SurfaceSize.h) is refused with a log line: false, the old
    // surface stays.
    bool resizeOffscreen(int width, int height);
    // Windowed form: keep a copy of each frame for readWindowPixels (costly on a GPU, so off by
    // default). The offscreen form always can read its pixels.
    void setCaptureFrames(bool capture) { capture_ = capture; }
    bool isSoftware() const { return software_; }
    // SDL's name of the renderer ("opengl", "software", ...).
    std::string name() const;
    // What OpenGL reports as its renderer (GL_RENDERER) when this is an OpenGL renderer, else "".
    std::string glRendererName() const;
    // The frame's size as the game sees it (the director's window size). When the real output
    // differs (the window was resized), the frame is scaled uniformly to fit and centred, with
    // black bars. 0 x 0: the output size, unscaled.
    void setLogicalSize(int width, int height);
    // A point of the output (pixels, origin top-left) in the logical frame (origin top-left).
    Vec2 outputToLogical(const Vec2& outputPoint) const;

    void beginFrame(const Color4B& clear) override;
    // Software frames only (the window's framebuffer or the offscreen surface keeps the last
    // frame), at the same size and scale as the last frame, with no black bands.
    bool beginDamagedFrame(const Color4B& clear, const std::vector<Rect>& damage) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const Rect& texRect, const AffineTransform& transform,
                     const Color4B& tint, bool flipX, bool flipY, BlendMode blend) override;
    void drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                       const AffineTransform& transform, BlendMode blend) override;
    void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                       BlendMode blend = BlendMode::Alpha) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    bool beginRenderTarget(Texture& target, const Color4B& clear) override;
    void endRenderTarget() override;
    bool readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void contextRestored() override;

private:
    using Clip = PixelClip;  // SDL rows (top-down), pixels
    struct Target {
        Texture* texture = nullptr;
        SDL_Texture* sdlTexture = nullptr;
        int width = 0, height = 0;
        std::vector<Clip> clips;  // the clip stack of this target
    };

    SdlRenderer();
    void startFrameTargets();
    SDL_Surface* frameSurface() const;
    // The current target's clip, cut to the damage box being drawn in a damaged frame.
    Clip drawClip() const;
    // Runs `draw` once, or in a damaged frame once per damage box that the local points
    // `corners` (through `local`) can reach, with the clip cut to it.
    template <typename Draw>
    void inEachDamageBox(const Vec2* corners, std::size_t count, const AffineTransform& local, Draw&& draw);
    void drawTextureClipped(const Texture& texture, const Rect& texRect, const AffineTransform& transform,
                            const Color4B& tint, bool flipX, bool flipY, BlendMode blend);
    void drawTrianglesClipped(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                              const AffineTransform& transform, BlendMode blend);
    void drawSolidRectClipped(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                              BlendMode blend);
    AffineTransform frameTransform(const AffineTransform& m) const;
    void updateLetterbox();
    // The texture's upload for this renderer, made or refreshed when its pixels changed.
    void* upload(const Texture& texture);
    SDL_Texture* sdlTexture(const Texture& texture);
    // The upload's pixels in the frame's order, made again from the texture if they were let go.
    const sdl::PixelImage& nativePixels(const Texture& texture, sdl::Upload& upload);
    // Software frames: images are drawn by the renderer's own pixel loops (sdl/SoftwareCanvas.h)
    // into the frame's pixels. False when the frame offers none (a render target is active, the
    // pixel format is another): SDL draws then.
    bool frameCanvas(sdl::Canvas& canvas) const;
    bool drawOnCanvas(const Texture& texture, const Rect& texRect, const AffineTransform& m,
                      const Color4B& tint, bool flipX, bool flipY, BlendMode blend);
    // The image's source rectangle through `pm`, unscaled or from the transformed pictures.
    void drawImage(const sdl::Canvas& canvas, const Texture& texture, sdl::Upload& upload,
                   const sdl::SourceRect& src, const sdl::PixelTransform& pm, const Color4B& tint,
                   BlendMode blend);
    // Triangles that are one-colour quads of the whole texture (particles), as images of whole-pixel
    // sizes. False when they are anything else or the frame has no canvas.
    bool drawQuadsOnCanvas(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                           const AffineTransform& m, BlendMode blend);
    // SDL queues its own draws: they are carried out before the renderer writes pixels itself.
    void flushSdl();
    void applyClip();
    bool clippedAway() const;
    float targetHeight() const;
    // The frame's clear, deferred until the first draw (see beginFrame).
    void flushClear();
    // True when a blit to `dst` (SDL rows, pixels) overwrites every pixel of the unclipped frame.
    bool coversFrame(const SDL_FRect& dst) const;
    // True when the box (SDL rows, pixels) lies wholly outside the current clip or target.
    bool outsideClip(float minX, float minY, float maxX, float maxY) const;
    Target& current() { return targets_.back(); }
    const Target& current() const { return targets_.back(); }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen form only
    bool software_ = false;
    bool capture_ = false;
    std::uint64_t id_ = 0;                // tells this renderer's uploads from another's
    std::vector<Target> targets_;         // [0] is the frame; render targets stack above it
    std::vector<std::uint8_t> captured_;  // windowed form: last captured frame, RGBA top row first
    int capturedWidth_ = 0, capturedHeight_ = 0;
    int logicalWidth_ = 0, logicalHeight_ = 0;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;  // logical -> output, y-up
    bool pendingClear_ = false;                    // beginFrame's clear not yet drawn
    Color4B clearColor_;
    bool sdlPending_ = false;  // SDL draws queued since the last flush
    // The frame last ended, as a damaged frame needs it unchanged.
    struct KeptFrame {
        bool valid = false;
        int width = 0, height = 0;
        SDL_Surface* surface = nullptr;
        float scale = 1, offsetX = 0, offsetY = 0;
    } kept_;
    bool damagedFrame_ = false;
    std::vector<Clip> damage_;              // a damaged frame's disjoint boxes (SDL rows, pixels)
    const Clip* damageBox_ = nullptr;       // the one being drawn in
    std::vector<std::uint8_t> boxPending_;  // per damage box: its clear not yet drawn
    std::vector<Vec2> corners_;             // scratch: a draw of triangles' points
    std::unique_ptr<sdl::TransformCache> transforms_;
};

}  // namespace engine
