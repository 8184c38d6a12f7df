/*
 * Every callback of the renderer interface is appended as one entry to a single growing list, so a
 * test can inspect the order and arguments afterwards. Nothing is trimmed between frames; a frame
 * is found by searching the list backwards for its markers, and the draw-only view filters that
 * result. Texture addresses are stored without ownership, so an entry's pointer is usable only
 * while its texture lives.
 */
#include "RecordingRenderer.h"

namespace harness {

using namespace engine;

void RecordingRenderer::beginFrame(const Color4B& clear) {
    Call c{Kind::BeginFrame};
    c.color = clear;
    calls_.push_back(c);
}

void RecordingRenderer::endFrame() { calls_.push_back({Kind::EndFrame}); }

void RecordingRenderer::drawTexture(const Texture& texture, const Rect& texRect,
                                    const AffineTransform& transform, const Color4B& tint, bool flipX,
                                    bool flipY, BlendMode blend) {
    Call c{Kind::Texture, &texture, texRect, transform, tint, flipX, flipY, blend};
    calls_.push_back(c);
}

void RecordingRenderer::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                      const AffineTransform& transform, BlendMode blend) {
    // The initializer is positional: rect stays empty and color keeps its default. Blend comes
    // after the flip flags in Call, so it is set by name below.
    Call c{Kind::Triangles, &texture, {}, transform};
    c.blend = blend;
    c.vertexCount = vertices.size();
    calls_.push_back(c);
}

void RecordingRenderer::drawSolidRect(const Rect& rect, const AffineTransform& transform,
                                      const Color4B& color, BlendMode blend) {
    Call c{Kind::SolidRect, nullptr, rect, transform, color};
    c.blend = blend;
    calls_.push_back(c);
}

void RecordingRenderer::pushClip(const Rect& rect) {
    Call c{Kind::PushClip};
    c.rect = rect;
    calls_.push_back(c);
}

void RecordingRenderer::popClip() { calls_.push_back({Kind::PopClip}); }

bool RecordingRenderer::beginRenderTarget(Texture& target, const Color4B& clear) {
    Call c{Kind::BeginTarget, &target};
    c.color = clear;
    calls_.push_back(c);
    return true;
}

void RecordingRenderer::endRenderTarget() { calls_.push_back({Kind::EndTarget}); }

std::vector<RecordingRenderer::Call> RecordingRenderer::lastFrame() const {
    // Calls after the last EndFrame belong to an unfinished frame and are skipped. For Begin,
    // Texture, End, Begin, Texture, end goes from 5 to 3 and begin from 2 to 0, giving the first
    // three calls, both markers included.
    std::size_t end = calls_.size();
    while (end > 0 && calls_[end - 1].kind != Kind::EndFrame) --end;
    if (end == 0) return {};
    std::size_t begin = end - 1;
    while (begin > 0 && calls_[begin].kind != Kind::BeginFrame) --begin;
    return std::vector<Call>(calls_.begin() + std::ptrdiff_t(begin), calls_.begin() + std::ptrdiff_t(end));
}

std::vector<RecordingRenderer::Call> RecordingRenderer::lastFrameDraws() const {
    std::vector<Call> out;
    for (auto& c : lastFrame())
        if (c.kind == Kind::Texture || c.kind == Kind::Triangles || c.kind == Kind::SolidRect)
            out.push_back(c);
    return out;
}

}  // namespace harness
