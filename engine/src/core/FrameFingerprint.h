#pragma once
// A renderer that draws nothing: it keeps every call it receives and sums them up in a 64-bit
// value. Two frames with the same value ask for the same pixels (textures count by identity and
// pixel revision). The director visits a frame through it (once: nodes may count their visits),
// skips drawing and presenting when the value equals that of the frame on screen, and otherwise
// hands the kept calls to the real renderer: all of them, or only those that reach the damage.
//
// Damage: every draw also gets a key of its own (everything that decides its pixels, its clip
// included) and the box of window pixels it can touch. A pixel outside the boxes of the draws
// that differ between two frames (appeared, vanished, or drawn in another order relative to the
// others) is made by the same draws in the same order in both, so it keeps its colour.
#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class FrameFingerprint : public Renderer {
public:
    std::uint64_t value() const { return hash_.value; }

    // Where the frame just kept differs from the one marked shown: disjoint rectangles (window
    // space, on a grid of kTile points, inside `frame`). False when a whole frame is due: none is
    // shown, the clear colour changed, or the damage covers most of the frame or is too scattered.
    bool damageSinceShown(const Size& frame, std::vector<Rect>& damage);
    // The frame just kept is now the one on screen.
    void markShown();
    // Forgets the frame on screen: the next damage is the whole frame.
    void forgetShown() { hasShown_ = false; }
    // Makes the kept calls of the last frame on `renderer`, beginFrame to endFrame. With `damage`
    // (from damageSinceShown) a damaged frame of the draws that reach it, when the renderer takes
    // one; returns whether it did. Render targets were refused while keeping, so none are replayed.
    bool replay(Renderer& renderer, const std::vector<Rect>* damage = nullptr) const;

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

    static constexpr float kTile = 16;

private:
    // Window space, y-up; empty when x1 <= x0 or y1 <= y0.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return !(x1 > x0 && y1 > y0); }
    };
    // A draw as the damage sees it (a draw of triangles gives one per quad).
    struct Footprint {
        std::uint64_t key;
        Box box;
    };
    struct Hash {
        std::uint64_t value = 0;
        void mix(std::uint64_t word);
        void mix(float v);
        void mix(const Rect& r);
        void mix(const AffineTransform& m);
        void mix(const Color4B& c);
        void mix(const Texture& t);
    };

    // Ends a draw: its key (with the clip) into the frame's value, its footprint kept.
    void keep(Hash& call, Box box);
    void mixClip(Hash& h) const;
    Box clipped(Box box) const;
    // Marks the tiles `box` touches; false when it lies outside the frame.
    void markTiles(const Box& box);
    bool reachesDamage(Box box) const;

    struct Call {
        enum class Kind { Texture, Triangles, Rect, Push, Pop } kind;
        const Texture* texture;
        Rect rect;
        AffineTransform transform;
        Color4B color;
        bool flipX, flipY;
        BlendMode blend;
        std::size_t first, count;  // vertices
        Box box;                   // draws: the pixels it can touch
    };
    Hash hash_;
    Color4B clear_;
    std::vector<Call> calls_;
    std::vector<TexturedVertex> vertices_;
    mutable std::vector<TexturedVertex> scratch_;
    std::vector<Box> clips_;        // the clip stack, each the intersection with the one below
    std::vector<Footprint> drawn_;  // this frame's draws (quads of triangles apart), in order
    std::vector<Footprint> shown_;  // those of the frame on screen
    Color4B shownClear_;
    bool hasShown_ = false;
    // damageSinceShown's working state: a grid of kTile tiles over the frame, marked where damaged.
    std::vector<std::uint8_t> tiles_;
    int tilesWide_ = 0, tilesHigh_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pending_;  // unmatched shown draws by key
    std::vector<std::uint8_t> matched_;
    std::vector<std::size_t> openRuns_, nextRuns_;  // damage rectangles still growing downwards
};

}  // namespace engine
