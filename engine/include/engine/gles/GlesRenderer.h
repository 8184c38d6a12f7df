#pragma once
// The OpenGL ES 2.0 implementation of Renderer, for hosts whose window is a GL surface they own:
// a phone's GL view, a Java window's GL drawable, an SDL window's GLES2 context, a browser's
// WebGL 1 canvas. It draws with the context current on the calling thread and owns no window;
// the host makes the context current before every call and presents (swaps) after endFrame().
// It uses only what WebGL 1 offers too: buffer objects for every vertex, no extension.
//
// What a caller may rely on:
//   - Every call is made on the thread whose context is current; the renderer never makes a
//     context current, swaps or touches another framebuffer than its own render targets and the
//     one bound when beginFrame() is called (the host's: 0, or a GL view's own framebuffer).
//   - The pixels are the software canvas's (SoftwareCanvas.h) within a few levels: the same
//     whole-pixel placement of images, bilinear samples of premultiplied texels clamped to the
//     source rectangle, the same alpha and additive compositing of straight-alpha textures.
//   - Draws are batched: one draw call per run of draws of the same texture and blend (solid
//     rectangles join any run), broken only by a clip or target change. A large opaque draw
//     (kUnblendedPixels) is written with blending off: the same pixels for less fill work.
//   - Textures are uploaded once, on first draw, and again only when their pixels change. The
//     upload lives in the texture (Texture::glBackendData) and holds no reference to it: a
//     texture that goes away takes its upload along, and its GL copy is freed at the next frame.
//     Each renderer keeps its own copies.
//   - contextRestored(): the old context is gone; every GL name it held is forgotten (not
//     deleted), the shaders are built again and every live texture is uploaded again from the
//     engine's pixels (decoded again from its file when the copy was released).
//   - The state it needs is set again at every beginFrame(), so a host may use GL in between.
//   - Destroy it with its context current (its GL objects are deleted), or after
//     contextRestored() on the context that is current then.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PixelClip.h"
#include "engine/Renderer.h"

namespace engine {

class GlesRenderer : public Renderer {
public:
    // Null, with the reason in *error, when no context is current or its shaders do not build.
    // `width` x `height`: the host framebuffer's size in pixels.
    static std::unique_ptr<GlesRenderer> create(int width, int height, std::string* error = nullptr);
    // True when a GL context is current on the calling thread (GL answers GL_VERSION).
    static bool hasCurrentContext();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The host framebuffer's size in pixels (a GL view's new size after a resize).
    void setOutputSize(int width, int height);
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // As SdlRenderer::setLogicalSize: the frame as the game sees it, scaled uniformly to fit the
    // output and centred with black bars when they differ. 0 x 0: the output size, unscaled.
    void setLogicalSize(int width, int height);
    // A point of the output (pixels, origin top-left) in the logical frame (origin top-left).
    Vec2 outputToLogical(const Vec2& outputPoint) const;
    // Keep a copy of each frame at endFrame() for readWindowPixels (a read-back every frame).
    // Off: readWindowPixels reads the host framebuffer as it is, valid until the host swaps.
    void setCaptureFrames(bool capture) { capture_ = capture; }
    // True while the current context is the one its GL objects live in; false in a context made
    // again after a loss (call contextRestored() then) or with none current. A host that gets a
    // new surface tells a resize (true: setOutputSize) from a new context (false) with it.
    bool holdsCurrentContext() const;
    // GL_RENDERER and GL_VERSION of the current context.
    std::string glRendererName() const;
    std::string glVersion() const;

    // What the last finished frame cost (render targets included).
    struct FrameStats {
        int drawCalls = 0;       // glDrawElements calls
        int blendChanges = 0;    // glBlendFuncSeparate calls and blending switched on or off
        int textureBinds = 0;    // glBindTexture calls for drawing
        int scissorChanges = 0;  // glScissor / scissor enable changes
        int uploads = 0;         // textures uploaded (first time or changed pixels)
        long vertices = 0;       // vertices sent
    };
    const FrameStats& lastFrameStats() const { return lastStats_; }
    // Textures whose GL copy this renderer holds now.
    std::size_t textureCount() const;

    void beginFrame(const Color4B& clear) override;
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
    struct Vertex;
    struct Upload;
    struct Uploads;
    // Opaque draws at least this large go unblended.
    static constexpr float kUnblendedPixels = 16384;
    using Clip = PixelClip;  // pixels, rows top-down (as the software canvas's)
    struct Target {
        Texture* texture = nullptr;  // null: the host framebuffer
        unsigned framebuffer = 0, colour = 0;
        int width = 0, height = 0;
        std::vector<Clip> clips;
    };

    GlesRenderer();
    bool buildProgram(std::string* error);
    void forgetGlObjects();
    void deleteGlObjects();
    void applyState();  // everything beginFrame() sets again
    AffineTransform frameTransform(const AffineTransform& m) const;
    void updateLetterbox();
    // The texture's GL name for this renderer, uploaded or refreshed as needed; 0 when it has no
    // pixels.
    unsigned textureName(const Texture& texture);
    void upload(const Texture& texture, Upload& u);
    void deleteDeadTextures();
    // How a batch meets the target: blended (alpha or additive), or written over it with blending
    // off, for large draws that cover what is under them (the same pixels, less work in a
    // software GL).
    enum class Compose : std::uint8_t { Opaque, Alpha, Additive };
    // Opens (or continues) the batch of `texture` (0: solids only) for `vertices` more vertices.
    // `covers`: the draw is opaque (its pixels do not depend on what is under it); `pixels`: its
    // area in the target.
    void batch(unsigned texture, BlendMode blend, bool covers, float pixels, std::size_t vertices);
    void flush();
    // The host's framebuffer as the first target, our GL state set over whatever the host left.
    void pushFrameTarget();
    void applyClip();
    bool clippedAway() const;
    void pushQuad(const Vertex (&corners)[4]);
    void readTarget(const Target& t, std::vector<std::uint8_t>& rgba);
    Target& current() { return targets_.back(); }
    const Target& current() const { return targets_.back(); }

    int outputWidth_ = 0, outputHeight_ = 0;
    int logicalWidth_ = 0, logicalHeight_ = 0;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;  // logical -> output, y-up
    bool capture_ = false;
    std::vector<std::uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;

    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    int scaleLocation_ = -1, samplerLocation_ = -1;
    int hostFramebuffer_ = 0;  // bound when the frame began
    std::vector<Target> targets_;

    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    unsigned batchTexture_ = 0;
    Compose batchCompose_ = Compose::Alpha;
    bool blendKnown_ = false;
    Compose glCompose_ = Compose::Alpha;
    unsigned boundTexture_ = 0;

    std::shared_ptr<Uploads> uploads_;
    FrameStats stats_, lastStats_;
};

}  // namespace engine
