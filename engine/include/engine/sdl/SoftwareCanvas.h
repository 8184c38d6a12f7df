#pragma once
// The software renderer's own drawing of images into a 32-bit frame (0xAARRGGBB words, as SDL's
// ARGB8888 and RGB888 surfaces hold them), in place of SDL's rotating and stretching copies, which
// go through a temporary image and a generic pixel loop on every call.
//
// One rule defines every picture, the general path (drawGeneral): each frame pixel whose centre
// the transform maps inside the source rectangle takes the bilinear sample there (texel centres
// at half pixels, edges clamped, interpolated with premultiplied alpha, rounded to 8 bits),
// modulated by the tint and blended. The faster forms draw exactly the same pixels:
//   - blitUnscaled: an image at scale 1 on whole pixels, four pixels at a time;
//   - TransformCache: the general path's picture of a rotated or scaled image drawn once into an
//     image of its own and blitted unscaled while the texture, rectangle and linear part repeat
//     (a spinning sprite's angle, the window's scale).
// Transforms reach these functions with whole-pixel translations: callers round them, as SDL's
// own copies do, so that an unscaled image stays sharp.
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"

namespace engine::sdl {

// Straight-alpha pixels, 0xAARRGGBB, row after row.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every alpha is 255
};

// Where drawing goes: `pitch` in pixels. Rows run top-down.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// Frame pixels x0 <= x < x1, y0 <= y < y1 (top-down).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

struct SourceRect {
    int x = 0, y = 0, w = 0, h = 0;  // within the image, top-left origin
};

// The linear part of a transform from source pixels (x right, y down, origin at the source
// rectangle's top-left corner) to frame pixels (x right, y down), plus a whole-pixel translation.
struct PixelTransform {
    float a = 1, b = 0, c = 0, d = 1;  // frame = (a·x + c·y + tx, b·x + d·y + ty)
    int tx = 0, ty = 0;
};

enum class CanvasBlend { Alpha, Additive };

// Alpha: colour = (s·a + d·(255 − a)) / 255 and alpha = a + dA·(255 − a) / 255, rounded;
// Additive: colour = d + s·a / 255 (capped at 255), alpha kept. `a` is the tinted alpha.
void drawGeneral(const Canvas& canvas, const PixelBox& clip, const PixelImage& image, const SourceRect& rect,
                 const PixelTransform& m, const Color4B& tint, CanvasBlend blend);

// drawGeneral for the identity linear part, source rectangle at (x, y).
void blitUnscaled(const Canvas& canvas, const PixelBox& clip, const PixelImage& image, const SourceRect& rect,
                  int x, int y, const Color4B& tint, CanvasBlend blend);

// Blends `color` over the box (frame pixels, cut to the clip and the frame) as blitUnscaled blends
// an image of that one colour.
void fillBlended(const Canvas& canvas, const PixelBox& clip, const PixelBox& box, const Color4B& color,
                 CanvasBlend blend);

// The general path's pictures of transformed images (drawn over transparency), kept by texture,
// pixel revision, source rectangle and linear part, least recently used first out beyond a byte
// budget. Blitting a picture unscaled at (tx + originX, ty + originY) draws what drawGeneral does.
class TransformCache {
public:
    struct Picture {
        PixelImage image;
        int originX = 0, originY = 0;  // its top-left relative to the whole-pixel translation
    };

    explicit TransformCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
    void setBudget(std::size_t bytes);
    // `id` and `revision` name the image's pixels. The reference stays valid until the next call.
    const Picture& picture(const void* id, std::uint64_t revision, const PixelImage& image,
                           const SourceRect& rect, const PixelTransform& m);
    // The picture when it is kept already (made as `picture` would use it), else null.
    const Picture* find(const void* id, std::uint64_t revision, const SourceRect& rect,
                        const PixelTransform& m);
    std::size_t bytes() const { return bytes_; }
    std::size_t entries() const { return map_.size(); }
    void clear();

private:
    struct Key {
        const void* id;
        std::uint64_t revision;
        int x, y, w, h;
        std::uint32_t a, b, c, d;  // the linear part's bits
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Picture picture;
        std::list<Key>::iterator age;
    };
    void evict(std::size_t keep);
    static Key keyOf(const void* id, std::uint64_t revision, const SourceRect& rect, const PixelTransform& m);

    std::size_t budget_, bytes_ = 0;
    std::unordered_map<Key, Entry, KeyHash> map_;
    std::list<Key> ages_;  // most recently used first
};

}  // namespace engine::sdl
