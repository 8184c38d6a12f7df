/*
 * Takes the place of a renderer, recording a frame's draw calls while hashing them into one 64-bit
 * value. Between beginFrame and endFrame each draw or clip call mixes a tag and its arguments into
 * hash_ and adds an entry to calls_. Director::drawScene compares the value with that of the last
 * frame and calls replay if they differ. Entries hold plain texture pointers, so replay must run
 * while those textures are still alive.
 */
#include "FrameFingerprint.h"

#include <cstring>

#include "engine/Texture.h"

namespace engine {

namespace {
// The tag keeps calls with equal arguments apart: a clip push and a solid rectangle over the same
// area hash differently.
enum Call : std::uint64_t { kBegin = 1, kEnd, kTexture, kTriangles, kRect, kPush, kPop, kTarget, kEndTarget };
}

void FrameFingerprint::mix(std::uint64_t word) {
    // One multiply-rotate round per word (as in the common 64-bit string hashes): every word
    // reaches every bit of the value.
    hash_ ^= word * 0x9E3779B97F4A7C15ull;
    hash_ = (hash_ << 27 | hash_ >> 37) * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
}

// Hashes the bits, not the number, so 0.0 and -0.0 count as different; that costs at most an extra
// draw.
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
    // Packs the four bytes into one word: r 1, g 2, b 3, a 255 become 0xFF030201.
    mix(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24);
}

void FrameFingerprint::mix(const Texture& t) {
    // Revisions are unique across all textures, so a texture freed and another made at the same
    // address never look alike.
    mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t)));
    mix(t.revision());
}

// Drops the previous recording, so replay is good only until the next frame begins. The clear
// colour is kept for replay to pass on.
void FrameFingerprint::beginFrame(const Color4B& clear) {
    hash_ = 0;
    clear_ = clear;
    calls_.clear();
    vertices_.clear();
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
    // The flips take bits 0 and 1 and the blend mode starts at bit 2, so they can't overlap: flipY
    // with blend value 3 gives 2 + 12 = 14.
    mix(std::uint64_t{flipX} | std::uint64_t{flipY} << 1 | static_cast<std::uint64_t>(blend) << 2);
    calls_.push_back({Call::Kind::Texture, &texture, texRect, transform, tint, flipX, flipY, blend, 0, 0});
}

void FrameFingerprint::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                     const AffineTransform& transform, BlendMode blend) {
    mix(std::uint64_t{kTriangles});
    mix(texture);
    mix(transform);
    mix(static_cast<std::uint64_t>(blend));
    // The count goes in ahead of the vertices, so where one list ends is part of the value.
    mix(static_cast<std::uint64_t>(vertices.size()));
    for (const TexturedVertex& v : vertices) {
        mix(v.position.x);
        mix(v.position.y);
        mix(v.texCoord.x);
        mix(v.texCoord.y);
        mix(v.color);
    }
    // vertices_.size() is the start of this call's range, so the entry must be made before the
    // vertices are appended. An index stays valid when the array grows, where a pointer would not.
    calls_.push_back({Call::Kind::Triangles,
                      &texture,
                      {},
                      transform,
                      {},
                      false,
                      false,
                      blend,
                      vertices_.size(),
                      vertices.size()});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void FrameFingerprint::drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                                     BlendMode blend) {
    mix(std::uint64_t{kRect});
    mix(rect);
    mix(transform);
    mix(color);
    mix(static_cast<std::uint64_t>(blend));
    calls_.push_back({Call::Kind::Rect, nullptr, rect, transform, color, false, false, blend, 0, 0});
}

void FrameFingerprint::pushClip(const Rect& rect) {
    mix(std::uint64_t{kPush});
    mix(rect);
    calls_.push_back({Call::Kind::Push, nullptr, rect, {}, {}, false, false, BlendMode::Alpha, 0, 0});
}

void FrameFingerprint::popClip() {
    mix(std::uint64_t{kPop});
    calls_.push_back({Call::Kind::Pop, nullptr, {}, {}, {}, false, false, BlendMode::Alpha, 0, 0});
}

void FrameFingerprint::replay(Renderer& renderer) const {
    renderer.beginFrame(clear_);
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Call::Kind::Texture:
                renderer.drawTexture(*c.texture, c.rect, c.transform, c.color, c.flipX, c.flipY, c.blend);
                break;
            case Call::Kind::Triangles:
                // drawTriangles takes a whole vector, so the range is copied out; reusing scratch_
                // saves an allocation for each call.
                scratch_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(c.first),
                                vertices_.begin() + static_cast<std::ptrdiff_t>(c.first + c.count));
                renderer.drawTriangles(*c.texture, scratch_, c.transform, c.blend);
                break;
            case Call::Kind::Rect: renderer.drawSolidRect(c.rect, c.transform, c.color, c.blend); break;
            case Call::Kind::Push: renderer.pushClip(c.rect); break;
            case Call::Kind::Pop: renderer.popClip(); break;
        }
    }
    renderer.endFrame();
}

// Render target calls change the hash but add no entry to calls_, so replay never opens a target.
bool FrameFingerprint::beginRenderTarget(Texture& target, const Color4B& clear) {
    mix(std::uint64_t{kTarget});
    mix(target);
    mix(clear);
    return false;
}

void FrameFingerprint::endRenderTarget() { mix(std::uint64_t{kEndTarget}); }

}  // namespace engine
