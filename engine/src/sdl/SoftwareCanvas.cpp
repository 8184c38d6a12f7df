/*
 * Draws images and solid colours into a 32-bit frame held in memory, with alpha in the top byte,
 * then red, green and blue. The three drawing functions clip to the frame and then copy or blend,
 * either by whole rows through blendRow or pixel by pixel through inverse sampling. The blend
 * arithmetic exists in scalar, SSE2 and AVX2 forms that must round alike, because a single row can
 * pass through each of them. TransformCache keeps scaled or rotated pictures, rendered with the
 * same sampler, and drops the least recently used ones when its byte budget is exceeded.
 */
#include "engine/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSEL_AVX2 1
#endif

namespace engine::sdl {
namespace {

// round(x / 255) for 0 <= x <= 255 * 255, exactly; the vector loops use the same steps.
inline std::uint32_t div255(std::uint32_t x) {
    // The largest input, 65025, becomes 65153 here and 65407 after adding its own high byte, so
    // the sum still fits an unsigned 16-bit lane; the vector versions depend on that.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// Scales each channel, alpha included, by the tint's matching channel; an opaque pixel under a
// tint alpha of 128 gets alpha 128.
inline std::uint32_t tinted(std::uint32_t s, const Color4B& t) {
    return div255(channel(s, 24) * t.a) << 24 | div255(channel(s, 16) * t.r) << 16 |
           div255(channel(s, 8) * t.g) << 8 | div255(channel(s, 0) * t.b);
}

// Source colours are straight, so they are weighted by alpha here. In Alpha mode source 200 at
// alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255, rounded to 150. The other mode adds the
// weighted source to the destination and caps it at 255.
inline std::uint32_t blended(std::uint32_t s, std::uint32_t d, CanvasBlend blend) {
    const std::uint32_t a = channel(s, 24);
    std::uint32_t out = 0;
    if (blend == CanvasBlend::Alpha) {
        const std::uint32_t ia = 255 - a;
        // Alpha follows the colour formula with 255 as the source value, which is what lets the
        // vector code treat it as just another lane.
        out = div255(255 * a + channel(d, 24) * ia) << 24;
        for (int shift : {16, 8, 0}) out |= div255(channel(s, shift) * a + channel(d, shift) * ia) << shift;
    } else {
        // Adding light leaves the destination's alpha untouched.
        out = d & 0xFF000000u;
        for (int shift : {16, 8, 0})
            out |= std::min<std::uint32_t>(255, channel(d, shift) + div255(channel(s, shift) * a)) << shift;
    }
    return out;
}

std::uint32_t argbOf(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// A white, opaque tint changes nothing, since div255(c * 255) is c; callers use this to skip the
// multiplication and to allow plain copies.
bool isWhite(const Color4B& t) { return t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255; }

#ifdef __SSE2__
// Lanes hold unsigned values up to 65407, so the shifts must be logical; an arithmetic shift would
// treat values above 32767 as negative.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes (B G R A B G R A): tint, then blend over the destination's two.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, bool tintOn, CanvasBlend blend) {
    // Keeping only the low 16 bits of the product loses nothing, as 255 * 255 is 65025.
    if (tintOn) s = div255x8(_mm_mullo_epi16(s, tint));
    // Copies lane 3 of each half, the pixel's alpha, into all four lanes of that pixel.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The arguments run from the highest lane down, so the set lanes are 7 and 3, the two alphas.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if (blend == CanvasBlend::Alpha) {
        // Puts 255 in the alpha lanes so that the one multiply-and-add below yields the right
        // alpha as well as the colours, as in blended().
        const __m128i s255 =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return div255x8(_mm_add_epi16(_mm_mullo_epi16(s255, a), _mm_mullo_epi16(d, ia)));
    }
    // A lane can reach 510 here; it must stay 16 bits wide until the caller's saturating pack.
    const __m128i sum = _mm_add_epi16(d, div255x8(_mm_mullo_epi16(s, a)));  // packing caps at 255
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d));
}
#endif

#ifdef TESSEL_AVX2
// The same steps as blendTwo, four pixels in each half (AVX2 works within 128-bit halves).
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// Expects bytes already widened to 16-bit lanes, and leaves the additive sum uncapped for the
// caller's pack, as blendTwo does.
__attribute__((target("avx2"))) inline __m256i blendFour(__m256i s, __m256i d, __m256i tint, bool tintOn,
                                                         CanvasBlend blend) {
    if (tintOn) s = div255x16(_mm256_mullo_epi16(s, tint));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    if (blend == CanvasBlend::Alpha) {
        const __m256i s255 = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, s),
                                             _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
        const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
        return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s255, a), _mm256_mullo_epi16(d, ia)));
    }
    const __m256i sum = _mm256_add_epi16(d, div255x16(_mm256_mullo_epi16(s, a)));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sum), _mm256_and_si256(alphaLanes, d));
}

// Eight pixels at a time; returns how many it blended (a multiple of eight).
__attribute__((target("avx2"))) int blendRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int n,
                                                 const Color4B& tint, CanvasBlend blend) {
    const bool tintOn = !isWhite(tint);
    // Opaque source pixels may replace the destination only without a tint, which could lower
    // their alpha, and only in Alpha mode, since the additive mode needs the destination's value.
    const bool copyOpaque = !tintOn && blend == CanvasBlend::Alpha;
    const __m256i zero = _mm256_setzero_si256();
    // Listed from the highest lane down, which puts the tint in the B G R A order of the widened
    // pixels.
    const __m256i t = _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                                       tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, alphaBits);
        // With zero alpha both blend modes return the destination exactly, and no tint can raise a
        // zero alpha, so the group can be skipped whatever the mode.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        if (copyOpaque && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Unpacking and packing both work within 128-bit halves, so lo holds pixels 0, 1, 4 and 5
        // and hi holds 2, 3, 6 and 7, and the pack below puts them back in order.
        const __m256i lo =
            blendFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), t, tintOn, blend);
        const __m256i hi =
            blendFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), t, tintOn, blend);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    // The caller carries on from this index with narrower steps.
    return i;
}

// Worked out once during static initialisation, with the CPU data set up explicitly before it is
// queried. Until then it reads as false, and blendRow just takes the narrower paths.
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Blends `n` source pixels over `n` destination pixels.
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n, const Color4B& tint, CanvasBlend blend) {
    // Each stage continues at the index where the previous one stopped: with AVX2, 13 pixels are
    // done as eight, then four, then one. A change to the rounding in one stage has to be made in
    // the others, or seams appear within a row.
    const bool tintOn = !isWhite(tint);
    int i = 0;
#ifdef TESSEL_AVX2
    if (kHasAvx2) i = blendRowAvx2(dst, src, n, tint, blend);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const bool copyOpaque = !tintOn && blend == CanvasBlend::Alpha;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Four clear pixels leave the frame as it is; four opaque ones replace it (what the
        // formulas give exactly, at a fraction of the cost: images are mostly one or the other).
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        if (copyOpaque && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), t, tintOn, blend);
        const __m128i hi = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), t, tintOn, blend);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = blended(tintOn ? tinted(src[i], tint) : src[i], dst[i], blend);
}

// The inverse of a linear part, or false when it collapses the image.
struct Inverse {
    // Laid out like the forward transform: u = a * x + c * y and v = b * x + d * y. The
    // translation is not part of it; callers subtract that first.
    float a, b, c, d;
};
bool invert(const PixelTransform& m, Inverse& inv) {
    const float det = m.a * m.d - m.b * m.c;
    // Written as a negated comparison so that a NaN determinant is refused too. A scale of 0.0005
    // on both axes has a determinant of 2.5e-7 and counts as collapsed.
    if (!(std::fabs(det) > 1e-6f)) return false;
    // For a scale of 2 by 4 the determinant is 8, giving 4 / 8 = 0.5 and 2 / 8 = 0.25.
    inv = Inverse{m.d / det, -m.b / det, -m.c / det, m.a / det};
    return true;
}

// The product runs up to 65025 and is deliberately not divided by 255: mixTexels divides by the
// mixed alpha, which brings it straight back to 0..255.
inline float premultiplied(std::uint32_t p, int shift) {
    return static_cast<float>(channel(p, shift) * channel(p, 24));
}

// Where a sample falls along one axis of the source rectangle: the two texels (absolute) and the
// weight of the second. False when the pixel's centre lies outside the rectangle.
struct AxisSample {
    bool inside = false;
    int a = 0, b = 0;
    float w = 0;
};

inline AxisSample axisSample(float t, int origin, int size) {
    AxisSample s;
    // The negated test also turns away NaN, before the conversion to int below.
    if (!(t >= 0 && t < static_cast<float>(size))) return s;
    // Texel centres lie at half positions. For t = 2.25 in a size of 4, st is 1.75, so texels 1
    // and 2 are mixed with a weight of 0.75 on the second.
    const float st = t - 0.5f;
    const float t0f = std::floor(st);
    s.inside = true;
    s.w = st - t0f;
    const int t0 = static_cast<int>(t0f);
    // At the borders both indices land on the edge texel: t = 0.25 gives t0 = -1, and both become
    // 0. Clamping to the rectangle rather than the image keeps neighbouring pictures on a shared
    // sheet from bleeding in.
    s.a = std::clamp(t0, 0, size - 1) + origin;
    s.b = std::clamp(t0 + 1, 0, size - 1) + origin;
    return s;
}

// The bilinear sample between four texels, premultiplied, rounded to 8 bits, straight alpha.
inline std::uint32_t mixTexels(const PixelImage& image, const AxisSample& x, const AxisSample& y) {
    const std::uint32_t* px = image.pixels.data();
    const std::uint32_t p00 = px[static_cast<size_t>(y.a) * image.width + x.a];
    const std::uint32_t p10 = px[static_cast<size_t>(y.a) * image.width + x.b];
    const std::uint32_t p01 = px[static_cast<size_t>(y.b) * image.width + x.a];
    const std::uint32_t p11 = px[static_cast<size_t>(y.b) * image.width + x.b];
    const float wx = x.w, wy = y.w;
    // Mixes horizontally on the upper and lower rows, then vertically between the two results.
    auto mixed = [&](float v00, float v10, float v01, float v11) {
        return (v00 * (1 - wx) + v10 * wx) * (1 - wy) + (v01 * (1 - wx) + v11 * wx) * wy;
    };
    const float alpha = mixed(static_cast<float>(channel(p00, 24)), static_cast<float>(channel(p10, 24)),
                              static_cast<float>(channel(p01, 24)), static_cast<float>(channel(p11, 24)));
    const auto a8 = static_cast<std::uint32_t>(std::min(255.0f, alpha + 0.5f));
    // Leaving here also guards the division below: any alpha that gets past it is at least about
    // 0.5.
    if (a8 == 0) return 0;
    std::uint32_t out = a8 << 24;
    // Colours are weighted by alpha so that clear texels lend none of theirs. Halfway between
    // opaque red and clear green, alpha is 127.5 and red is 65025 * 0.5 / 127.5 = 255, with green
    // at 0, so the edge stays pure red.
    for (int shift : {16, 8, 0}) {
        const float c = mixed(premultiplied(p00, shift), premultiplied(p10, shift), premultiplied(p01, shift),
                              premultiplied(p11, shift)) /
                        alpha;
        out |= static_cast<std::uint32_t>(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
    }
    return out;
}

// The sample of the pixel (rx, ry) relative to the translation; false when its centre falls
// outside the source rectangle.
bool sampleAt(const PixelImage& image, const SourceRect& r, const Inverse& inv, int rx, int ry,
              std::uint32_t& out) {
    // Pixels are sampled at their centres, hence the half.
    const float fx = static_cast<float>(rx) + 0.5f, fy = static_cast<float>(ry) + 0.5f;
    const float u = inv.a * fx + inv.c * fy, v = inv.b * fx + inv.d * fy;
    // Tests both axes up front, so the `inside` flags of the two axis samples need no check in the
    // next step.
    if (!(u >= 0 && v >= 0 && u < static_cast<float>(r.w) && v < static_cast<float>(r.h))) return false;
    out = mixTexels(image, axisSample(u, r.x, r.w), axisSample(v, r.y, r.h));
    return true;
}

// The frame pixels the transformed rectangle can touch, relative to the translation.
PixelBox reach(const SourceRect& r, const PixelTransform& m) {
    // The corner (0, 0) maps to the origin, so the bounds start there and only the other three
    // corners are transformed.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    for (auto [x, y] : {std::pair{w, 0.0f}, std::pair{0.0f, h}, std::pair{w, h}}) {
        const float X = m.a * x + m.c * y, Y = m.b * x + m.d * y;
        minX = std::min(minX, X), maxX = std::max(maxX, X);
        minY = std::min(minY, Y), maxY = std::max(maxY, Y);
    }
    // Rounds outwards so that partly covered pixels are included; the upper ends are exclusive. A
    // width of 10 with a = -1.5 and no rotation spans -15 to 0.
    return PixelBox{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                    static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
}

// Boxes that do not overlap give an end below its start, which callers either test with empty() or
// let their loops pass over.
PixelBox intersect(PixelBox a, const PixelBox& b) {
    a.x0 = std::max(a.x0, b.x0), a.y0 = std::max(a.y0, b.y0);
    a.x1 = std::min(a.x1, b.x1), a.y1 = std::min(a.y1, b.y1);
    return a;
}

// The clip box may reach past the frame; cutting it to the canvas here is what keeps the writes in
// bounds.
PixelBox bounds(const Canvas& canvas, const PixelBox& clip) {
    return intersect(clip, PixelBox{0, 0, canvas.width, canvas.height});
}

}  // namespace

// Walks the frame's pixels and maps each back into the source, so that an enlarged picture has no
// holes. The cost follows the area of the clipped bounding box, not the size of the source.
void drawGeneral(const Canvas& canvas, const PixelBox& clip, const PixelImage& image, const SourceRect& rect,
                 const PixelTransform& m, const Color4B& tint, CanvasBlend blend) {
    Inverse inv;
    if (rect.w <= 0 || rect.h <= 0 || !invert(m, inv)) return;
    PixelBox box = reach(rect, m);
    // The reach is relative to the translation, so that is added before clipping in frame
    // coordinates.
    box =
        intersect(PixelBox{box.x0 + m.tx, box.y0 + m.ty, box.x1 + m.tx, box.y1 + m.ty}, bounds(canvas, clip));
    const bool tintOn = !isWhite(tint);
    for (int y = box.y0; y < box.y1; ++y) {
        // The pitch counts pixels, not bytes, since it is added to a 32-bit pointer.
        std::uint32_t* row = canvas.pixels + static_cast<size_t>(y) * canvas.pitch;
        for (int x = box.x0; x < box.x1; ++x) {
            std::uint32_t s;
            // Pixels in the corners of a rotated picture's bounding box map outside the source and
            // are left alone.
            if (!sampleAt(image, rect, inv, x - m.tx, y - m.ty, s)) continue;
            row[x] = blended(tintOn ? tinted(s, tint) : s, row[x], blend);
        }
    }
}

// Draws one source pixel per frame pixel with its top left corner at (x, y). Only the frame side
// is clipped, so `rect` must lie within the image.
void blitUnscaled(const Canvas& canvas, const PixelBox& clip, const PixelImage& image, const SourceRect& rect,
                  int x, int y, const Color4B& tint, CanvasBlend blend) {
    const PixelBox box = intersect(PixelBox{x, y, x + rect.w, y + rect.h}, bounds(canvas, clip));
    if (box.empty()) return;
    const int n = box.x1 - box.x0;
    // Rows can be copied outright only when blending would return the source unchanged: no
    // translucent pixel, no tint, and a mode that replaces rather than adds.
    const bool copy = image.opaque && isWhite(tint) && blend == CanvasBlend::Alpha;
    for (int row = box.y0; row < box.y1; ++row) {
        std::uint32_t* dst = canvas.pixels + static_cast<size_t>(row) * canvas.pitch + box.x0;
        // Whatever clipping removes on the left or top is skipped in the source too: with x = -5,
        // rect.x = 10 and box.x0 = 0, reading starts at column 15.
        const std::uint32_t* src =
            image.pixels.data() + static_cast<size_t>(rect.y + row - y) * image.width + (rect.x + box.x0 - x);
        if (copy)
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        else
            blendRow(dst, src, n, tint, blend);
    }
}

void fillBlended(const Canvas& canvas, const PixelBox& clip, const PixelBox& box, const Color4B& color,
                 CanvasBlend blend) {
    const PixelBox b = intersect(box, bounds(canvas, clip));
    if (b.empty()) return;
    // One row of the colour is built and reused for each line, so fills go through the same
    // blending as images. The colour is already in the pixels, hence the white tint below.
    const std::vector<std::uint32_t> row(static_cast<size_t>(b.x1 - b.x0),
                                         argbOf(color.a, color.r, color.g, color.b));
    for (int y = b.y0; y < b.y1; ++y)
        blendRow(canvas.pixels + static_cast<size_t>(y) * canvas.pitch + b.x0, row.data(), b.x1 - b.x0,
                 Color4B(255, 255, 255, 255), blend);
}

bool TransformCache::Key::operator==(const Key& o) const {
    return id == o.id && revision == o.revision && x == o.x && y == o.y && w == o.w && h == o.h && a == o.a &&
           b == o.b && c == o.c && d == o.d;
}

std::size_t TransformCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.id) ^ k.revision * 0x9E3779B97F4A7C15ull;
    // Packs the fields two to a word. The lower one goes through a 32-bit unsigned type first, as
    // a negative y would otherwise sign-extend over x's half.
    for (std::uint64_t v :
         {std::uint64_t(k.x) << 32 | std::uint32_t(k.y), std::uint64_t(k.w) << 32 | std::uint32_t(k.h),
          std::uint64_t(k.a) << 32 | k.b, std::uint64_t(k.c) << 32 | k.d})
        h = (h ^ v) * 0xC2B2AE3D27D4EB4Full;
    // Folds high bits into the low ones, which a multiplication alone mixes less well.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// A smaller budget takes effect at once, so pictures handed out earlier may be gone afterwards.
void TransformCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    evict(0);
}

void TransformCache::clear() {
    map_.clear();
    ages_.clear();
    bytes_ = 0;
}

// Makes room for `keep` more bytes by dropping pictures from the back of the age list, the least
// recently used end. With a budget of 100, 90 in use and 30 wanted, it continues until at most 70
// remain. It stops on an empty cache even if `keep` alone exceeds the budget.
void TransformCache::evict(std::size_t keep) {
    while (!ages_.empty() && bytes_ + keep > budget_) {
        auto it = map_.find(ages_.back());
        // The size is read from the entry, so it has to be subtracted before the entry is erased.
        bytes_ -= it->second.picture.image.pixels.size() * 4;
        map_.erase(it);
        ages_.pop_back();
    }
}

// The translation is left out, so a picture that only moves keeps its cached rendering. A new
// revision gives a new key; the old entry remains until it ages out.
TransformCache::Key TransformCache::keyOf(const void* id, std::uint64_t revision, const SourceRect& rect,
                                          const PixelTransform& m) {
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    return Key{id, revision, rect.x, rect.y, rect.w, rect.h, bits(m.a), bits(m.b), bits(m.c), bits(m.d)};
}

const TransformCache::Picture* TransformCache::find(const void* id, std::uint64_t revision,
                                                    const SourceRect& rect, const PixelTransform& m) {
    auto it = map_.find(keyOf(id, revision, rect, m));
    if (it == map_.end()) return nullptr;
    // A hit moves to the front of the age list. Splicing relinks the node without copying it, so
    // the iterator stored in the entry stays valid.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return &it->second.picture;
}

// Returns the cached rendering, or makes and stores one. The reference lasts only until the entry
// is evicted or cleared, which a later call for another picture may do.
const TransformCache::Picture& TransformCache::picture(const void* id, std::uint64_t revision,
                                                       const PixelImage& image, const SourceRect& rect,
                                                       const PixelTransform& m) {
    if (const Picture* kept = find(id, revision, rect, m)) return *kept;
    const Key key = keyOf(id, revision, rect, m);
    Picture picture;
    const PixelBox box = reach(rect, m);
    // Offset of the picture's top left corner from the translation; it is negative when a flip or
    // rotation reaches left of or above that point.
    picture.originX = box.x0;
    picture.originY = box.y0;
    PixelImage& out = picture.image;
    out.width = std::max(0, box.x1 - box.x0);
    out.height = std::max(0, box.y1 - box.y0);
    // Zero is a fully clear pixel, so a transform that cannot be inverted leaves a blank picture.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    // Starts true for a picture with any area and is cleared by the first pixel whose alpha is
    // below 255, including those outside the source.
    out.opaque = out.width > 0 && out.height > 0;
    Inverse inv;
    if (rect.w > 0 && rect.h > 0 && invert(m, inv) && m.b == 0 && m.c == 0) {
        // Scaled (a window of another size, a growing sprite): each column's and each row's place
        // in the source is the same all along it (the other axis adds zero), so it is worked out
        // once; every pixel then mixes its four texels exactly as sampleAt does.
        std::vector<AxisSample> columns(static_cast<size_t>(out.width)),
            rows(static_cast<size_t>(out.height));
        for (int x = 0; x < out.width; ++x) {
            const float fx = static_cast<float>(box.x0 + x) + 0.5f;
            columns[static_cast<size_t>(x)] = axisSample(inv.a * fx + inv.c * 0.5f, rect.x, rect.w);
        }
        for (int y = 0; y < out.height; ++y) {
            const float fy = static_cast<float>(box.y0 + y) + 0.5f;
            rows[static_cast<size_t>(y)] = axisSample(inv.b * 0.5f + inv.d * fy, rect.y, rect.h);
        }
        for (int y = 0; y < out.height; ++y) {
            const AxisSample& row = rows[static_cast<size_t>(y)];
            std::uint32_t* line = out.pixels.data() + static_cast<size_t>(y) * out.width;
            for (int x = 0; x < out.width; ++x) {
                const AxisSample& column = columns[static_cast<size_t>(x)];
                const std::uint32_t s = row.inside && column.inside ? mixTexels(image, column, row) : 0;
                line[x] = s;
                if (s >> 24 != 255) out.opaque = false;
            }
        }
    } else if (rect.w > 0 && rect.h > 0 && invert(m, inv)) {
        // Rotated or skewed: both source coordinates change with each pixel, so nothing can be
        // shared along rows or columns.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                std::uint32_t s = 0;
                // The result can be ignored because `s` stays clear when the centre falls outside.
                sampleAt(image, rect, inv, box.x0 + x, box.y0 + y, s);
                out.pixels[static_cast<size_t>(y) * out.width + x] = s;
                if (s >> 24 != 255) out.opaque = false;
            }
    } else {
        out.opaque = false;
    }
    // Taken before the picture is moved into the map, which empties `out`.
    const std::size_t size = out.pixels.size() * 4;
    // Room is made before the insertion so that the new picture cannot be evicted itself. One
    // larger than the whole budget is still stored, alone.
    evict(size);
    // The key goes into the list first because the entry keeps an iterator to it; find() has
    // already shown that the key is not in the map.
    ages_.push_front(key);
    auto [it, inserted] = map_.emplace(key, Entry{std::move(picture), ages_.begin()});
    bytes_ += size;
    return it->second.picture;
}

}  // namespace engine::sdl
