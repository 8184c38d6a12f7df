#pragma once
// A renderer that draws nothing and sums up every call it receives in a 64-bit value: two frames
// with the same value ask for the same pixels (textures count by identity and pixel revision).
// The director visits a frame through it first and skips drawing and presenting when the value
// equals that of the frame on screen.
#include <cstdint>

#include "engine/Renderer.h"

namespace engine {

class FrameFingerprint : public Renderer {
public:
    std::uint64_t value() const { return hash_; }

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

    std::uint64_t hash_ = 0;
};

}  // namespace engine
