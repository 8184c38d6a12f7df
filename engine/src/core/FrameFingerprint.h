#pragma once
// A renderer that draws nothing: it keeps every call it receives and sums them up in a 64-bit
// value. Two frames with the same value ask for the same pixels (textures count by identity and
// pixel revision). The director visits a frame through it (once: nodes may count their visits),
// skips drawing and presenting when the value equals that of the frame on screen, and otherwise
// hands the kept calls to the real renderer.
#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class FrameFingerprint : public Renderer {
public:
    std::uint64_t value() const { return hash_; }
    // Makes the kept calls of the last frame on `renderer`, beginFrame to endFrame. Render targets
    // were refused while keeping, so none are replayed.
    void replay(Renderer& renderer) const;

    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const Rect& texRect, const AffineTransform& transform,
                     const Color4B& tint, bool flipX, bool flipY, BlendMode blend) override;
    void drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                       const AffineTransform& transform, BlendMode blend) override;
    void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                       BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    // Render targets are drawn by game code between frames, never during a visit.
    bool beginRenderTarget(Texture& target, const Color4B& clear) override;
    void endRenderTarget() override;

private:
    void mix(std::uint64_t word);
    void mix(float value);
    void mix(const Rect& r);
    void mix(const AffineTransform& m);
    void mix(const Color4B& c);
    void mix(const Texture& t);

    struct Call {
        enum class Kind { Texture, Triangles, Rect, Push, Pop } kind;
        const Texture* texture;
        Rect rect;
        AffineTransform transform;
        Color4B color;
        bool flipX, flipY;
        BlendMode blend;
        std::size_t first, count;  // vertices
    };
    std::uint64_t hash_ = 0;
    Color4B clear_;
    std::vector<Call> calls_;
    std::vector<TexturedVertex> vertices_;
    mutable std::vector<TexturedVertex> scratch_;
};

}  // namespace engine
