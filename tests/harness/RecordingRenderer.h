#pragma once
// A Renderer that draws nothing and records every call, for tests of what a tree draws
// (order, transforms, tints, clips) without pixels. Install with
// Director::instance().setRenderer(&recorder); the Harness resets the director's renderer.
#include "engine/Renderer.h"
#include "engine/Texture.h"

#include <string>
#include <vector>

namespace harness {

class RecordingRenderer : public engine::Renderer {
public:
    enum class Kind {
        BeginFrame,
        EndFrame,
        Texture,
        Triangles,
        SolidRect,
        PushClip,
        PopClip,
        BeginTarget,
        EndTarget
    };
    struct Call {
        Kind kind;
        const engine::Texture* texture = nullptr;
        engine::Rect rect;  // texture rect, solid rect or clip
        engine::AffineTransform transform;
        engine::Color4B color;  // tint or fill
        bool flipX = false, flipY = false;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        std::size_t vertexCount = 0;
        // Where the local rectangle's centre lands in the renderer's space.
        engine::Vec2 centre() const { return transform.apply({rect.size.width / 2, rect.size.height / 2}); }
    };

    void beginFrame(const engine::Color4B& clear) override;
    void endFrame() override;
    void drawTexture(const engine::Texture& texture, const engine::Rect& texRect,
                     const engine::AffineTransform& transform, const engine::Color4B& tint, bool flipX,
                     bool flipY, engine::BlendMode blend) override;
    void drawTriangles(const engine::Texture& texture, const std::vector<engine::TexturedVertex>& vertices,
                       const engine::AffineTransform& transform, engine::BlendMode blend) override;
    void drawSolidRect(const engine::Rect& rect, const engine::AffineTransform& transform,
                       const engine::Color4B& color, engine::BlendMode blend) override;
    void pushClip(const engine::Rect& rect) override;
    void popClip() override;
    bool beginRenderTarget(engine::Texture& target, const engine::Color4B& clear) override;
    void endRenderTarget() override;

    // Calls of the last complete frame (between the last BeginFrame and EndFrame).
    std::vector<Call> lastFrame() const;
    // Draw calls (Texture, Triangles, SolidRect) of the last frame.
    std::vector<Call> lastFrameDraws() const;
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace harness
