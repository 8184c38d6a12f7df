#include "FrameFingerprint.h"

#include <cstring>

#include "engine/Texture.h"

namespace engine {

namespace {
enum Call : std::uint64_t { kBegin = 1, kEnd, kTexture, kTriangles, kRect, kPush, kPop, kTarget, kEndTarget };
}

void FrameFingerprint::mix(std::uint64_t word) {
    // One multiply-rotate round per word (as in the common 64-bit string hashes): every word
    // reaches every bit of the value.
    hash_ ^= word * 0x9E3779B97F4A7C15ull;
    hash_ = (hash_ << 27 | hash_ >> 37) * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
}

void FrameFingerprint::mix(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    mix(std::uint64_t{bits});
}

void FrameFingerprint::mix(const Rect& r) {
    mix(r.origin.x);
    mix(r.origin.y);
    mix(r.size.width);
    mix(r.size.height);
}

void FrameFingerprint::mix(const AffineTransform& m) {
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(v);
}

void FrameFingerprint::mix(const Color4B& c) {
    mix(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24);
}

void FrameFingerprint::mix(const Texture& t) {
    // Revisions are unique across all textures, so a texture freed and another made at the same
    // address never look alike.
    mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t)));
    mix(t.revision());
}

void FrameFingerprint::beginFrame(const Color4B& clear) {
    hash_ = 0;
    mix(std::uint64_t{kBegin});
    mix(clear);
}

void FrameFingerprint::endFrame() { mix(std::uint64_t{kEnd}); }

void FrameFingerprint::drawTexture(const Texture& texture, const Rect& texRect,
                                   const AffineTransform& transform, const Color4B& tint, bool flipX,
                                   bool flipY, BlendMode blend) {
    mix(std::uint64_t{kTexture});
    mix(texture);
    mix(texRect);
    mix(transform);
    mix(tint);
    mix(std::uint64_t{flipX} | std::uint64_t{flipY} << 1 | static_cast<std::uint64_t>(blend) << 2);
}

void FrameFingerprint::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                     const AffineTransform& transform, BlendMode blend) {
    mix(std::uint64_t{kTriangles});
    mix(texture);
    mix(transform);
    mix(static_cast<std::uint64_t>(blend));
    mix(static_cast<std::uint64_t>(vertices.size()));
    for (const TexturedVertex& v : vertices) {
        mix(v.position.x);
        mix(v.position.y);
        mix(v.texCoord.x);
        mix(v.texCoord.y);
        mix(v.color);
    }
}

void FrameFingerprint::drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                                     BlendMode blend) {
    mix(std::uint64_t{kRect});
    mix(rect);
    mix(transform);
    mix(color);
    mix(static_cast<std::uint64_t>(blend));
}

void FrameFingerprint::pushClip(const Rect& rect) {
    mix(std::uint64_t{kPush});
    mix(rect);
}

void FrameFingerprint::popClip() { mix(std::uint64_t{kPop}); }

bool FrameFingerprint::beginRenderTarget(Texture& target, const Color4B& clear) {
    mix(std::uint64_t{kTarget});
    mix(target);
    mix(clear);
    return false;
}

void FrameFingerprint::endRenderTarget() { mix(std::uint64_t{kEndTarget}); }

}  // namespace engine
