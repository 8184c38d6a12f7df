/*
 * Turns one frame's draw calls into hashes and boxes, works out which parts of the window changed
 * since the frame on screen, and plays the calls back to a real renderer. Between beginFrame and
 * endFrame each draw adds to the frame's hash, to the call list for replay, and to a list of keyed
 * boxes for the comparison. damageSinceShown must run before markShown, which moves that list
 * away. It also leaves behind the tile grid that a damaged replay uses to choose its draws.
 * Textures are kept by address, so they must live until the replay is done.
 */
#include "FrameFingerprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/Texture.h"

namespace engine {

namespace {
// Each call mixes its tag in first, so that calls with like arguments still hash apart. Inside the
// class the name Call means the nested struct, not this enum.
enum Call : std::uint64_t { kBegin = 1, kEnd, kTexture, kTriangles, kRect, kPush, kPop, kTarget, kEndTarget };

// A draw reaches up to a pixel and a half of the output past its geometry (placed on whole
// pixels, clips rounded, filtered edges): four points cover that down to half a pixel per point.
constexpr float kReach = 4;
// The renderer rounds the damage outwards to whole pixels: a draw within two points of it may
// reach those pixels too.
constexpr float kRoundedOut = 2;
// A damaged frame pays off while it redraws under half the frame in a few rectangles.
constexpr float kMostOfTheFrame = 0.5f;
constexpr std::size_t kMostRectangles = 64;
}  // namespace

void FrameFingerprint::Hash::mix(std::uint64_t word) {
    // One multiply-rotate round per word (as in the common 64-bit string hashes): every word
    // reaches every bit of the value.
    value ^= word * 0x9E3779B97F4A7C15ull;
    // The shifts by 27 and 37 add up to 64, a rotation that loses no bits. Xor, rotation, addition
    // and multiplication by an odd number can all be undone, so two values that differ stay
    // different after the same word.
    value = (value << 27 | value >> 37) * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
}

// Hashes the bit pattern, not the number: 0 and -0 count as different, which costs at most a
// needless redraw.
void FrameFingerprint::Hash::mix(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    mix(std::uint64_t{bits});
}

void FrameFingerprint::Hash::mix(const Rect& r) {
    mix(r.origin.x);
    mix(r.origin.y);
    mix(r.size.width);
    mix(r.size.height);
}

void FrameFingerprint::Hash::mix(const AffineTransform& m) {
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(v);
}

void FrameFingerprint::Hash::mix(const Color4B& c) {
    // Widened before the shifts so that alpha cannot run into the sign bit of an int. Channels 1,
    // 2, 3, 4 give 0x04030201.
    mix(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24);
}

void FrameFingerprint::Hash::mix(const Texture& t) {
    // Revisions are unique across all textures, so a texture freed and another made at the same
    // address never look alike.
    mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t)));
    mix(t.revision());
}

namespace {
// The bounding box of the points `position(first..last)` (local space) through `m`, widened by
// the draw's reach.
template <typename It, typename Position>
std::array<float, 4> boundsOf(const AffineTransform& m, It first, It last, Position position) {
    // With no points the box stays inside out, from +infinity to -infinity, and counts as empty
    // even after widening.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (; first != last; ++first) {
        const Vec2 q = m.apply(position(*first));
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // Widened after the transform, so the reach is in window points whatever the scale: 10..20
    // becomes 6..24.
    return std::array<float, 4>{x0 - kReach, y0 - kReach, x1 + kReach, y1 + kReach};
}

template <typename Points>
std::array<float, 4> boundsOf(const AffineTransform& m, const Points& points) {
    return boundsOf(m, std::begin(points), std::end(points), [](const Vec2& p) { return p; });
}

std::array<float, 4> boundsOfVertices(const AffineTransform& m, const TexturedVertex* v, std::size_t count) {
    return boundsOf(m, v, v + count, [](const TexturedVertex& t) { return t.position; });
}
}  // namespace

FrameFingerprint::Box FrameFingerprint::clipped(Box b) const {
    if (clips_.empty()) return b;
    // The renderer rounds a clip to whole pixels; the clip is widened by the same reach as a draw's
    // box, which covers that rounding down to half a pixel per point.
    const Box& c = clips_.back();
    return Box{std::max(b.x0, c.x0 - kReach), std::max(b.y0, c.y0 - kReach), std::min(b.x1, c.x1 + kReach),
               std::min(b.y1, c.y1 + kReach)};
}

// The clip goes into the key unwidened, so a draw whose clip changed counts as a different draw
// even if its own arguments are the same.
void FrameFingerprint::mixClip(Hash& h) const {
    if (clips_.empty()) return;
    const Box& c = clips_.back();
    for (float v : {c.x0, c.y0, c.x1, c.y1}) h.mix(v);
}

// The caller must have pushed its entry onto calls_ already, since the box is written into the
// last one. The clip is mixed in before the key is read, or a changed clip would go unnoticed.
void FrameFingerprint::keep(Hash& call, Box box) {
    mixClip(call);
    hash_.mix(call.value);
    box = clipped(box);
    drawn_.push_back(Footprint{call.value, box});
    calls_.back().box = box;
}

// Drops the previous frame's calls and any clip left open, but keeps what is known of the frame on
// screen, which the comparison still needs.
void FrameFingerprint::beginFrame(const Color4B& clear) {
    hash_ = Hash{};
    clear_ = clear;
    calls_.clear();
    vertices_.clear();
    clips_.clear();
    drawn_.clear();
    hash_.mix(std::uint64_t{kBegin});
    hash_.mix(clear);
}

void FrameFingerprint::endFrame() { hash_.mix(std::uint64_t{kEnd}); }

void FrameFingerprint::drawTexture(const Texture& texture, const Rect& texRect,
                                   const AffineTransform& transform, const Color4B& tint, bool flipX,
                                   bool flipY, BlendMode blend) {
    Hash call;
    call.mix(std::uint64_t{kTexture});
    call.mix(texture);
    call.mix(texRect);
    call.mix(transform);
    call.mix(tint);
    // One bit per flip and the blend mode above them: flipY alone with blend mode 1 gives 2 + 4 =
    // 6.
    call.mix(std::uint64_t{flipX} | std::uint64_t{flipY} << 1 | static_cast<std::uint64_t>(blend) << 2);
    calls_.push_back(
        {Call::Kind::Texture, &texture, texRect, transform, tint, flipX, flipY, blend, 0, 0, {}});
    // The quad runs from the local origin to the size of texRect. The origin of texRect picks
    // pixels in the texture and does not move the draw, so it is hashed but left out of the box.
    const float w = texRect.size.width, h = texRect.size.height;
    const auto b = boundsOf(transform, std::array<Vec2, 4>{Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)});
    keep(call, Box{b[0], b[1], b[2], b[3]});
}

void FrameFingerprint::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                     const AffineTransform& transform, BlendMode blend) {
    // Each quad (six vertices; else each triangle) is a draw of its own for the damage: a batch
    // of a board's cells where one moved, or particles spread far apart, damage only where they
    // changed. Its key holds what the call shares (texture, transform, blend, clip) and its vertices.
    Hash shared;
    shared.mix(std::uint64_t{kTriangles});
    shared.mix(texture);
    shared.mix(transform);
    shared.mix(static_cast<std::uint64_t>(blend));
    mixClip(shared);
    hash_.mix(shared.value);
    hash_.mix(static_cast<std::uint64_t>(vertices.size()));
    // 12 vertices make two groups of six, 9 make three of three. Plain triangles whose count
    // divides by six are simply paired, which makes the damage a little coarser.
    const std::size_t group = vertices.size() % 6 == 0 ? 6 : 3;
    for (std::size_t i = 0; i + group <= vertices.size(); i += group) {
        // Starts from a copy of the shared state, so the common arguments are hashed once per call
        // and not once per quad.
        Hash piece = shared;
        for (std::size_t k = i; k < i + group; ++k) {
            const TexturedVertex& v = vertices[k];
            piece.mix(v.position.x);
            piece.mix(v.position.y);
            piece.mix(v.texCoord.x);
            piece.mix(v.texCoord.y);
            piece.mix(v.color);
        }
        hash_.mix(piece.value);
        const auto q = boundsOfVertices(transform, vertices.data() + i, group);
        drawn_.push_back(Footprint{piece.value, clipped(Box{q[0], q[1], q[2], q[3]})});
    }
    // One call for the whole batch against one footprint per group, so indices into calls_ and
    // drawn_ do not correspond. The vertices are named by offset because vertices_ may reallocate,
    // and the offset must be read before they are appended.
    calls_.push_back({Call::Kind::Triangles,
                      &texture,
                      {},
                      transform,
                      {},
                      false,
                      false,
                      blend,
                      vertices_.size(),
                      vertices.size(),
                      {}});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Replay takes or skips a batch as a whole, so the call needs the box around all its vertices.
    const auto b = boundsOfVertices(transform, vertices.data(), vertices.size());
    calls_.back().box = clipped(Box{b[0], b[1], b[2], b[3]});
}

void FrameFingerprint::drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                                     BlendMode blend) {
    Hash call;
    call.mix(std::uint64_t{kRect});
    call.mix(rect);
    call.mix(transform);
    call.mix(color);
    call.mix(static_cast<std::uint64_t>(blend));
    calls_.push_back({Call::Kind::Rect, nullptr, rect, transform, color, false, false, blend, 0, 0, {}});
    const float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
    const auto b =
        boundsOf(transform, std::array<Vec2, 4>{Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)});
    keep(call, Box{b[0], b[1], b[2], b[3]});
}

void FrameFingerprint::pushClip(const Rect& rect) {
    hash_.mix(std::uint64_t{kPush});
    hash_.mix(rect);
    calls_.push_back({Call::Kind::Push, nullptr, rect, {}, {}, false, false, BlendMode::Alpha, 0, 0, {}});
    // Sorts the edges so that a rectangle of negative size still gives an upright box. The call
    // above keeps the rectangle as it was given.
    Box b{std::min(rect.getMinX(), rect.getMaxX()), std::min(rect.getMinY(), rect.getMaxY()),
          std::max(rect.getMinX(), rect.getMaxX()), std::max(rect.getMinY(), rect.getMaxY())};
    if (!clips_.empty()) {
        const Box& c = clips_.back();
        // A clip 50..150 inside 0..100 becomes 50..100. Clips that do not overlap give an inverted
        // box, and further clips inside it can only keep it inverted.
        b = Box{std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
    }
    clips_.push_back(b);
}

void FrameFingerprint::popClip() {
    hash_.mix(std::uint64_t{kPop});
    calls_.push_back({Call::Kind::Pop, nullptr, {}, {}, {}, false, false, BlendMode::Alpha, 0, 0, {}});
    if (!clips_.empty()) clips_.pop_back();
}

// The swap hands the old buffer back for reuse. The kept calls, vertices and tiles are untouched,
// so replay works before or after this.
void FrameFingerprint::markShown() {
    shown_.swap(drawn_);
    drawn_.clear();
    shownClear_ = clear_;
    hasShown_ = true;
}

void FrameFingerprint::markTiles(const Box& box) {
    if (box.empty()) return;
    // Tiles form a half-open range, low edge rounded down and high edge up: 10..33 touches tiles 0
    // to 2, and 10..32 only 0 and 1.
    const int tx0 = std::max(0, static_cast<int>(std::floor(box.x0 / kTile)));
    const int ty0 = std::max(0, static_cast<int>(std::floor(box.y0 / kTile)));
    const int tx1 = std::min(tilesWide_, static_cast<int>(std::ceil(box.x1 / kTile)));
    const int ty1 = std::min(tilesHigh_, static_cast<int>(std::ceil(box.y1 / kTile)));
    // The max keeps the range from running backwards: a box at -40..-20 gives tx0 = 0 and tx1 =
    // -1, and so fills nothing.
    for (int y = ty0; y < ty1; ++y)
        std::fill(tiles_.begin() + y * tilesWide_ + tx0, tiles_.begin() + y * tilesWide_ + std::max(tx0, tx1),
                  std::uint8_t{1});
}

// Reads the grid left by the last damageSinceShown, so that call must belong to the frame being
// replayed.
bool FrameFingerprint::reachesDamage(Box box) const {
    // Tested before widening, which could turn an inverted box such as 10..8 into a real one. It
    // also keeps the infinite box of an empty batch away from the casts to int.
    if (box.empty()) return false;
    box = Box{box.x0 - kRoundedOut, box.y0 - kRoundedOut, box.x1 + kRoundedOut, box.y1 + kRoundedOut};
    const int tx0 = std::max(0, static_cast<int>(std::floor(box.x0 / kTile)));
    const int ty0 = std::max(0, static_cast<int>(std::floor(box.y0 / kTile)));
    const int tx1 = std::min(tilesWide_, static_cast<int>(std::ceil(box.x1 / kTile)));
    const int ty1 = std::min(tilesHigh_, static_cast<int>(std::ceil(box.y1 / kTile)));
    for (int y = ty0; y < ty1; ++y)
        for (int x = tx0; x < tx1; ++x)
            if (tiles_[static_cast<std::size_t>(y) * tilesWide_ + x]) return true;
    return false;
}

// Compares the two lists of footprints, marks the tiles of those without a partner, then joins
// marked tiles into rectangles.
bool FrameFingerprint::damageSinceShown(const Size& frame, std::vector<Rect>& damage) {
    damage.clear();
    if (!hasShown_ || !(clear_ == shownClear_)) return false;
    // Rounded up so that a partial tile at the edge counts: a width of 100 takes 7 tiles.
    tilesWide_ = static_cast<int>(std::ceil(frame.width / kTile));
    tilesHigh_ = static_cast<int>(std::ceil(frame.height / kTile));
    if (tilesWide_ <= 0 || tilesHigh_ <= 0) return false;
    tiles_.assign(static_cast<std::size_t>(tilesWide_) * tilesHigh_, 0);

    // The draws both frames share at the start and at the end, then the rest matched by key in
    // increasing order of both frames: what cannot be matched so is damage in either frame.
    const std::size_t n = drawn_.size(), m = shown_.size();
    // Shown A B C D against drawn A X C D gives head 1 and tail 2, leaving B and X to compare. The
    // tail stops short of the head, so no draw is counted twice.
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && drawn_[head].key == shown_[head].key) ++head;
    while (tail < n - head && tail < m - head && drawn_[n - 1 - tail].key == shown_[m - 1 - tail].key) ++tail;
    pending_.clear();
    for (std::size_t i = head; i < m - tail; ++i)
        pending_.emplace_back(shown_[i].key, static_cast<std::uint32_t>(i));
    // Sorted by key, then by index, so equal draws are offered in the order they were drawn.
    std::sort(pending_.begin(), pending_.end());
    matched_.assign(pending_.size(), 0);
    std::uint32_t last = 0;
    bool any = false;
    for (std::size_t i = head; i < n - tail; ++i) {
        const std::uint64_t key = drawn_[i].key;
        auto it = std::lower_bound(pending_.begin(), pending_.end(), std::make_pair(key, std::uint32_t{0}));
        bool found = false;
        for (; it != pending_.end() && it->first == key; ++it) {
            const std::size_t k = static_cast<std::size_t>(it - pending_.begin());
            // Partners must move forward through the shown frame. Shown A B, drawn B A: B takes
            // index 1, then A at index 0 is behind it and becomes damage in both frames. The flag
            // any lets the first match take index 0, where last starts.
            if (matched_[k] || (any && it->second <= last)) continue;
            matched_[k] = 1;
            last = it->second;
            any = found = true;
            break;
        }
        if (!found) markTiles(drawn_[i].box);
    }
    // Unmatched old draws must be marked too, so a draw that moved damages both the place it left
    // and its new one.
    for (std::size_t k = 0; k < pending_.size(); ++k)
        if (!matched_[k]) markTiles(shown_[pending_[k].second].box);

    // Runs of damaged tiles row by row, a run continuing the same run of the row below.
    std::size_t damagedTiles = 0;
    // Both lists hold indices into damage, since references would break when it grows.
    std::vector<std::size_t>& open = openRuns_;
    std::vector<std::size_t>& next = nextRuns_;
    open.clear();
    for (int y = 0; y < tilesHigh_; ++y) {
        next.clear();
        const std::uint8_t* row = &tiles_[static_cast<std::size_t>(y) * tilesWide_];
        for (int x = 0; x < tilesWide_;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < tilesWide_ && row[end]) ++end;
            damagedTiles += static_cast<std::size_t>(end - x);
            // The last column and row are cut at the frame: at a width of 100, tile 6 spans
            // 96..100.
            const float x0 = x * kTile, x1 = std::min(frame.width, end * kTile);
            const float y0 = y * kTile, y1 = std::min(frame.height, (y + 1) * kTile);
            // Both edges must agree, or the union would not be a rectangle: 16..48 above 16..64
            // starts one of its own.
            auto below = std::find_if(open.begin(), open.end(), [&](std::size_t r) {
                return damage[r].getMinX() == x0 && damage[r].getMaxX() == x1;
            });
            if (below != open.end()) {
                damage[*below].size.height = y1 - damage[*below].origin.y;
                next.push_back(*below);
            } else {
                next.push_back(damage.size());
                damage.emplace_back(x0, y0, x1 - x0, y1 - y0);
            }
            x = end;
        }
        // A rectangle not continued in this row is no longer open, so the same columns after a gap
        // start a new one.
        open.swap(next);
        // The tile count is partial after this break, but the rectangle count alone refuses the
        // damage below.
        if (damage.size() > kMostRectangles) break;
    }
    if (damage.size() > kMostRectangles ||
        static_cast<float>(damagedTiles) > kMostOfTheFrame * static_cast<float>(tiles_.size())) {
        damage.clear();
        return false;
    }
    // The list may be empty here, when no tile was marked.
    return true;
}

bool FrameFingerprint::replay(Renderer& renderer, const std::vector<Rect>* damage) const {
    // Without damage, or when the renderer declines it, the whole frame is begun and no draw is
    // skipped.
    const bool damaged = damage && renderer.beginDamagedFrame(clear_, *damage);
    if (!damaged) renderer.beginFrame(clear_);
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Call::Kind::Texture:
                if (damaged && !reachesDamage(c.box)) break;
                renderer.drawTexture(*c.texture, c.rect, c.transform, c.color, c.flipX, c.flipY, c.blend);
                break;
            case Call::Kind::Triangles:
                if (damaged && !reachesDamage(c.box)) break;
                // drawTriangles takes a vector, so the batch is copied out of the shared store
                // into a buffer reused between calls.
                scratch_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(c.first),
                                vertices_.begin() + static_cast<std::ptrdiff_t>(c.first + c.count));
                renderer.drawTriangles(*c.texture, scratch_, c.transform, c.blend);
                break;
            case Call::Kind::Rect:
                if (damaged && !reachesDamage(c.box)) break;
                renderer.drawSolidRect(c.rect, c.transform, c.color, c.blend);
                break;
            // Clips are replayed even when the draws inside are skipped, so that pushes and pops
            // stay paired.
            case Call::Kind::Push: renderer.pushClip(c.rect); break;
            case Call::Kind::Pop: renderer.popClip(); break;
        }
    }
    renderer.endFrame();
    return damaged;
}

// The request changes the frame's value but is not added to the calls; false tells the caller that
// the target was not taken.
bool FrameFingerprint::beginRenderTarget(Texture& target, const Color4B& clear) {
    hash_.mix(std::uint64_t{kTarget});
    hash_.mix(target);
    hash_.mix(clear);
    return false;
}

void FrameFingerprint::endRenderTarget() { hash_.mix(std::uint64_t{kEndTarget}); }

}  // namespace engine
