#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/SurfaceSize.h"
#include "engine/Texture.h"
#include "engine/sdl/SoftwareCanvas.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace sdl {
struct Upload {
    std::uint64_t rendererId = 0;
    SDL_Texture* texture = nullptr;  // software renderers make it on first need only
    bool sdlStale = false;           // the SDL texture holds older pixels than `native`
    int width = 0, height = 0;
    bool opaque = false;     // every pixel has alpha 255: may be copied without blending
    sdl::PixelImage native;  // software renderers: the pixels in the frame's order
    // A picture drawn only through one transformed copy (a window of another size) lets its own
    // pixels go and makes them again from the texture when they are needed; once it needed them,
    // it keeps them (a growing sprite would otherwise decode its file on every frame).
    bool nativeReleased = false;
    bool keepNative = false;
};
}  // namespace sdl

namespace {
using sdl::Upload;

// Renderers alive now. An upload's deleter destroys its SDL texture only while the renderer that
// made it lives: destroying a renderer frees its textures already.
// The registry is never destroyed: textures held by static caches may be released after every
// other static object of this file is gone.
struct LiveRenderers {
    std::mutex mutex;
    std::set<std::uint64_t> ids;
};
LiveRenderers& live() {
    static auto* registry = new LiveRenderers();
    return *registry;
}
std::atomic<std::uint64_t> nextRendererId{1};

bool rendererAlive(std::uint64_t id) {
    std::lock_guard lock(live().mutex);
    return live().ids.count(id) != 0;
}

// RGBA bytes to 0xAARRGGBB words.
void toNative(const std::vector<std::uint8_t>& rgba, int w, int h, sdl::PixelImage& out) {
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    size_t i = 0;
#ifdef __SSE2__
    // Four pixels at a time: each little-endian word 0xAABBGGRR has its red and blue swapped.
    const __m128i alphaGreen = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    for (; i + 4 <= out.pixels.size(); i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&rgba[i * 4]));
        const __m128i blueRed = _mm_andnot_si128(alphaGreen, p);
        const __m128i redBlue = _mm_shufflehi_epi16(_mm_shufflelo_epi16(blueRed, 0xB1), 0xB1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.pixels[i]),
                         _mm_or_si128(_mm_and_si128(p, alphaGreen), redBlue));
    }
#endif
    for (; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        out.pixels[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
}

bool allOpaque(const std::vector<std::uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

void destroyUpload(Upload* upload) {
    if (upload->texture && rendererAlive(upload->rendererId)) SDL_DestroyTexture(upload->texture);
    delete upload;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Pixels drawn over a transparent target come back with their colour multiplied by their alpha;
// textures hold straight alpha, so divide it out again.
void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

}  // namespace

// Transformed pictures of a frame: enough for a full-window background at twice the design size.
constexpr std::size_t kTransformBudget = 48u << 20;

SdlRenderer::SdlRenderer() : transforms_(std::make_unique<sdl::TransformCache>(kTransformBudget)) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, Kind kind, std::string* error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    const char* driver = SDL_GetCurrentVideoDriver();
    bool dummy = driver && std::strcmp(driver, "dummy") == 0;
    if (kind == Kind::Gpu && !dummy) {
        // Vsync paces the loop; the fixed-step clock keeps game time right whatever the rate.
        r->renderer_ = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r->renderer_) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The window's own framebuffer (shared memory on X11), not a GPU texture: presenting through
        // OpenGL costs more than the whole frame when OpenGL itself runs on the CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        r->software_ = true;
    }
    if (!r->renderer_) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Images larger than the renderer can hold are refused before they are decoded.
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            setMaxTextureSide(std::min(info.max_texture_width, info.max_texture_height));
    }
    r->id_ = nextRendererId++;
    std::lock_guard lock(live().mutex);
    live().ids.insert(r->id_);
    return r;
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

std::string SdlRenderer::glRendererName() const {
    if (software_ || !SDL_GL_GetCurrentContext()) return "";
    // GL_RENDERER; the OpenGL renderers keep their context current.
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string* error) {
    if (!surfaceSizeAllowed(width, height, error)) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        if (error) *error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->software_ = true;
    r->id_ = nextRendererId++;
    std::lock_guard lock(live().mutex);
    live().ids.insert(r->id_);
    return r;
}

SdlRenderer::~SdlRenderer() {
    {
        std::lock_guard lock(live().mutex);
        live().ids.erase(id_);
    }
    for (auto& t : targets_)
        if (t.sdlTexture) SDL_DestroyTexture(t.sdlTexture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::outputWidth() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
    std::string error;
    if (!surface_) return false;
    if (!surfaceSizeAllowed(width, height, &error)) {
        logError("renderer: offscreen frame not resized: %s", error.c_str());
        return false;
    }
    if (width == surface_->w && height == surface_->h) return true;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        if (surface) SDL_FreeSurface(surface);
        logError("renderer: cannot resize the offscreen frame: %s", SDL_GetError());
        return false;
    }
    // The old renderer's uploads die with it; a new id makes every texture upload again.
    {
        std::lock_guard lock(live().mutex);
        live().ids.erase(id_);
        id_ = nextRendererId++;
        live().ids.insert(id_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    targets_.clear();
    kept_.valid = false;
    return true;
}

void SdlRenderer::setLogicalSize(int width, int height) {
    logicalWidth_ = std::max(0, width);
    logicalHeight_ = std::max(0, height);
    updateLetterbox();
}

void SdlRenderer::updateLetterbox() {
    scale_ = 1;
    offsetX_ = offsetY_ = 0;
    const int w = outputWidth(), h = outputHeight();
    if (logicalWidth_ <= 0 || logicalHeight_ <= 0 || w <= 0 || h <= 0) return;
    if (w == logicalWidth_ && h == logicalHeight_) return;
    scale_ = std::min(static_cast<float>(w) / logicalWidth_, static_cast<float>(h) / logicalHeight_);
    offsetX_ = std::floor((w - logicalWidth_ * scale_) / 2);
    offsetY_ = std::floor((h - logicalHeight_ * scale_) / 2);
}

Vec2 SdlRenderer::outputToLogical(const Vec2& p) const {
    // Output rows run top-down; the letterbox offsets are measured from the bottom-left.
    const float h = static_cast<float>(outputHeight());
    float yUp = h - p.y;
    float lx = (p.x - offsetX_) / scale_, lyUp = (yUp - offsetY_) / scale_;
    float lh = logicalHeight_ > 0 ? static_cast<float>(logicalHeight_) : h;
    return Vec2(lx, lh - lyUp);
}

AffineTransform SdlRenderer::frameTransform(const AffineTransform& m) const {
    if (targets_.size() != 1 || (scale_ == 1 && offsetX_ == 0 && offsetY_ == 0)) return m;
    return AffineTransform::translation(offsetX_, offsetY_) * AffineTransform::scaling(scale_, scale_) * m;
}

float SdlRenderer::targetHeight() const {
    return targets_.empty() ? static_cast<float>(outputHeight()) : static_cast<float>(current().height);
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    damagedFrame_ = false;
    damage_.clear();
    startFrameTargets();
    if (scale_ != 1 || offsetX_ != 0 || offsetY_ != 0) {
        const int height = outputHeight();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        sdlPending_ = true;
        SDL_FRect area{offsetX_, height - offsetY_ - logicalHeight_ * scale_, logicalWidth_ * scale_,
                       logicalHeight_ * scale_};
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRectF(renderer_, &area);
        return;
    }
    // The clear waits for the first draw: a first draw that overwrites the whole frame (an opaque
    // full-window background or fill) makes it unnecessary.
    // (Software only: on a GPU the clear costs nothing.)
    pendingClear_ = true;
    clearColor_ = clear;
    if (!software_) flushClear();
}

namespace {
// The same pixels as disjoint boxes: bands between the boxes' edges, each band's covered spans
// merged, a span continuing the same span of the band above.
template <typename Box>
std::vector<Box> disjointBoxes(const std::vector<Box>& boxes) {
    std::vector<int> edges;
    for (const Box& b : boxes) edges.insert(edges.end(), {b.y, b.y + b.h});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Box> out;
    std::vector<std::pair<int, int>> spans;
    std::vector<std::size_t> open, next;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int y0 = edges[i], y1 = edges[i + 1];
        spans.clear();
        for (const Box& b : boxes)
            if (b.y <= y0 && b.y + b.h >= y1) spans.emplace_back(b.x, b.x + b.w);
        std::sort(spans.begin(), spans.end());
        next.clear();
        for (std::size_t k = 0; k < spans.size();) {
            int x0 = spans[k].first, x1 = spans[k].second;
            for (++k; k < spans.size() && spans[k].first <= x1; ++k) x1 = std::max(x1, spans[k].second);
            auto above = std::find_if(open.begin(), open.end(), [&](std::size_t o) {
                return out[o].x == x0 && out[o].x + out[o].w == x1 && out[o].y + out[o].h == y0;
            });
            if (above != open.end()) {
                out[*above].h = y1 - out[*above].y;
                next.push_back(*above);
            } else {
                next.push_back(out.size());
                out.push_back(Box{x0, y0, x1 - x0, y1 - y0});
            }
        }
        open.swap(next);
    }
    return out;
}
}  // namespace

bool SdlRenderer::beginDamagedFrame(const Color4B& clear, const std::vector<Rect>& damage) {
    if (!software_ || !kept_.valid) return false;
    updateLetterbox();
    const int width = outputWidth(), height = outputHeight();
    if (kept_.width != width || kept_.height != height || kept_.surface != frameSurface() ||
        kept_.scale != scale_ || kept_.offsetX != offsetX_ || kept_.offsetY != offsetY_)
        return false;
    // Black bands around a scaled frame are left to whole frames (draws may reach into them), and
    // so are frames of under half a pixel per point (the damage's margins are in points).
    if (offsetX_ != 0 || offsetY_ != 0 || scale_ < 0.5f) return false;
    std::vector<Clip> boxes;
    const AffineTransform toOutput = AffineTransform::scaling(scale_, scale_);
    // Rounded outwards: a pixel partly inside is redrawn whole (rectangles may overlap then).
    for (const Rect& r : damage) {
        const Rect o = toOutput.applyToRect(r);
        const int x0 = std::max(0, static_cast<int>(std::floor(o.getMinX())));
        const int x1 = std::min(width, static_cast<int>(std::ceil(o.getMaxX())));
        const int y0 = std::max(0, static_cast<int>(std::floor(height - o.getMaxY())));
        const int y1 = std::min(height, static_cast<int>(std::ceil(height - o.getMinY())));
        if (x1 > x0 && y1 > y0) boxes.push_back(Clip{x0, y0, x1 - x0, y1 - y0});
    }
    startFrameTargets();
    damage_ = disjointBoxes(boxes);
    boxPending_.assign(damage_.size(), scale_ == 1 ? 1 : 0);  // scaled: cleared below, at once
    damagedFrame_ = true;
    if (scale_ != 1) {
        // What a whole frame's clear leaves in the boxes: black, then the scaled area's colour.
        SDL_FRect area{0, height - logicalHeight_ * scale_, logicalWidth_ * scale_, logicalHeight_ * scale_};
        for (const Clip& b : damage_) {
            SDL_Rect r{b.x, b.y, b.w, b.h};
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &r);
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRectF(renderer_, &area);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        sdlPending_ = true;
        return true;
    }
    pendingClear_ = true;
    clearColor_ = clear;
    return true;
}

SDL_Surface* SdlRenderer::frameSurface() const {
    return surface_ ? surface_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
}

void SdlRenderer::startFrameTargets() {
    for (auto& t : targets_)
        if (t.sdlTexture) SDL_DestroyTexture(t.sdlTexture);
    targets_.clear();
    SDL_SetRenderTarget(renderer_, nullptr);
    Target frame;
    frame.width = outputWidth();
    frame.height = outputHeight();
    targets_.push_back(frame);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    updateLetterbox();
}

void SdlRenderer::flushClear() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    sdl::Canvas canvas;
    const bool cut = damagedFrame_ && targets_.size() == 1;
    if (frameCanvas(canvas)) {
        const std::uint32_t c = std::uint32_t{clearColor_.a} << 24 | std::uint32_t{clearColor_.r} << 16 |
                                std::uint32_t{clearColor_.g} << 8 | clearColor_.b;
        flushSdl();
        if (cut) {
            for (std::size_t i = 0; i < damage_.size(); ++i) {
                if (!boxPending_[i]) continue;
                boxPending_[i] = 0;
                const Clip& b = damage_[i];
                for (int y = b.y; y < b.y + b.h; ++y)
                    std::fill_n(canvas.pixels + static_cast<size_t>(y) * canvas.pitch + b.x, b.w, c);
            }
            return;
        }
        for (int y = 0; y < canvas.height; ++y)
            std::fill_n(canvas.pixels + static_cast<size_t>(y) * canvas.pitch, canvas.width, c);
        return;
    }
    sdlPending_ = true;
    if (cut) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        for (std::size_t i = 0; i < damage_.size(); ++i) {
            if (!boxPending_[i]) continue;
            boxPending_[i] = 0;
            SDL_Rect r{damage_[i].x, damage_[i].y, damage_[i].w, damage_[i].h};
            SDL_RenderFillRect(renderer_, &r);
        }
        applyClip();
        return;
    }
    SDL_RenderClear(renderer_);  // ignores the clip
}

bool SdlRenderer::coversFrame(const SDL_FRect& dst) const {
    if (targets_.size() != 1 || damageBox_) return false;
    const Target& frame = targets_.front();
    if (!frame.clips.empty()) {
        const Clip& c = frame.clips.back();
        if (c.x != 0 || c.y != 0 || c.w != frame.width || c.h != frame.height) return false;
    }
    // The software renderer truncates destination rectangles to whole pixels.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    return x <= 0 && y <= 0 && x + w >= frame.width && y + h >= frame.height;
}

bool SdlRenderer::outsideClip(float minX, float minY, float maxX, float maxY) const {
    // A pixel of margin: SDL rounds a destination outwards or inwards by less than one pixel.
    const Clip c = drawClip();
    return maxX < c.x - 1 || maxY < c.y - 1 || minX > c.x + c.w + 1 || minY > c.y + c.h + 1;
}

void SdlRenderer::endFrame() {
    flushClear();
    while (targets_.size() > 1) endRenderTarget();
    flushSdl();
    // What the next damaged frame starts from.
    kept_ = KeptFrame{software_, outputWidth(), outputHeight(), frameSurface(), scale_, offsetX_, offsetY_};
    const bool damaged = damagedFrame_;
    damagedFrame_ = false;
    if (surface_) return;  // the pixels stay in the surface; nothing to present
    if (capture_) {
        capturedWidth_ = outputWidth();
        capturedHeight_ = outputHeight();
        captured_.assign(static_cast<size_t>(capturedWidth_) * capturedHeight_ * 4, 0);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_.data(),
                                 capturedWidth_ * 4) != 0) {
            logError("renderer: cannot read the frame: %s", SDL_GetError());
            captured_.clear();
        }
    }
    if (damaged) {
        // Only the redrawn rectangles go to the window: the software renderer's present copies the
        // whole framebuffer, which is what the X server then composes too.
        std::vector<SDL_Rect> rects;
        for (const Clip& b : damage_) rects.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
        if (!rects.empty() && SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), rects.data(),
                                                           static_cast<int>(rects.size())) != 0)
            logError("renderer: cannot present the frame: %s", SDL_GetError());
        return;
    }
    SDL_RenderPresent(renderer_);
}

void* SdlRenderer::upload(const Texture& texture) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    auto* existing = static_cast<Upload*>(texture.backendData().get());
    if (existing && existing->rendererId == id_ && texture.backendRevision() == texture.revision())
        return existing;
    const std::vector<std::uint8_t>& rgba = texture.getPixels();
    if (rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;  // its file could not be decoded again
    Upload* u = existing && existing->rendererId == id_ && existing->width == w && existing->height == h
                    ? existing
                    : new Upload{id_, nullptr, false, w, h, false, {}, false, false};
    u->opaque = allOpaque(rgba);
    if (software_) {
        toNative(rgba, w, h, u->native);
        u->native.opaque = u->opaque;
        u->nativeReleased = u->keepNative = false;
        u->sdlStale = u->texture != nullptr;
    } else {
        // Converted to the renderer's native order once, so that every blit is a plain copy.
        sdl::PixelImage native;
        toNative(rgba, w, h, native);
        if (!u->texture) {
            u->texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (u->texture) SDL_SetTextureScaleMode(u->texture, SDL_ScaleModeLinear);
        }
        if (u->texture) SDL_UpdateTexture(u->texture, nullptr, native.pixels.data(), w * 4);
        if (!u->texture) logError("renderer: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
    }
    if (u == existing)
        texture.setBackendData(texture.backendData(), texture.revision());
    else
        texture.setBackendData(
            std::shared_ptr<void>(u, [](void* p) { destroyUpload(static_cast<Upload*>(p)); }),
            texture.revision());
    // This renderer holds the pixels now (in its own order, or on the GPU).
    if (software_ || u->texture) texture.releaseDecodedCopy();
    return u;
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    auto* u = static_cast<Upload*>(upload(texture));
    if (!u) return nullptr;
    if (software_ && (!u->texture || u->sdlStale)) {
        if (!u->texture) {
            u->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           u->width, u->height);
            if (!u->texture) {
                logError("renderer: cannot create a %dx%d texture: %s", u->width, u->height, SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureScaleMode(u->texture, SDL_ScaleModeLinear);
        }
        SDL_UpdateTexture(u->texture, nullptr, nativePixels(texture, *u).pixels.data(), u->width * 4);
        u->sdlStale = false;
    }
    return u->texture;
}

const sdl::PixelImage& SdlRenderer::nativePixels(const Texture& texture, sdl::Upload& u) {
    if (!u.nativeReleased) return u.native;
    const std::vector<std::uint8_t>& rgba = texture.getPixels();
    if (rgba.size() == static_cast<size_t>(u.width) * u.height * 4) {
        toNative(rgba, u.width, u.height, u.native);
        u.native.opaque = u.opaque;
    } else {
        // Its file could not be decoded again (the log says so): clear pixels of the same size.
        u.native.width = u.width;
        u.native.height = u.height;
        u.native.pixels.assign(static_cast<size_t>(u.width) * u.height, 0);
        u.native.opaque = false;
    }
    texture.releaseDecodedCopy();
    u.nativeReleased = false;
    u.keepNative = true;
    return u.native;
}

bool SdlRenderer::frameCanvas(sdl::Canvas& canvas) const {
    if (!software_ || targets_.size() != 1) return false;
    SDL_Surface* surface = frameSurface();
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    canvas =
        sdl::Canvas{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    return canvas.width == current().width && canvas.height == current().height;
}

void SdlRenderer::flushSdl() {
    if (!sdlPending_) return;
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

bool SdlRenderer::drawOnCanvas(const Texture& texture, const Rect& texRect, const AffineTransform& m,
                               const Color4B& tint, bool flipX, bool flipY, BlendMode blend) {
    sdl::Canvas canvas;
    if (!frameCanvas(canvas)) return false;
    auto* u = static_cast<Upload*>(upload(texture));
    if (!u) return true;
    const sdl::SourceRect src{static_cast<int>(std::lround(texRect.origin.x)),
                              static_cast<int>(std::lround(texRect.origin.y)),
                              static_cast<int>(std::lround(texRect.size.width)),
                              static_cast<int>(std::lround(texRect.size.height))};
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > u->width ||
        src.y + src.h > u->height)
        return true;
    // Source pixels (x right, y down) to local space (y-up, the top-left texel at (0, h)), mirrored
    // by the flips, then to the frame's rows (top-down).
    const float w = static_cast<float>(src.w), h = static_cast<float>(src.h), H = targetHeight();
    const float fx = flipX ? -1.0f : 1.0f, ox = flipX ? w : 0.0f;
    const float fy = flipY ? 1.0f : -1.0f, oy = flipY ? 0.0f : h;
    // The linear part on a grid of 1/4096 (invisible, and a spinning image's angles repeat) and
    // the translation on whole pixels, as SDL's own copies place images.
    auto grid = [](float v) { return std::round(v * 4096.0f) / 4096.0f; };
    sdl::PixelTransform pm;
    pm.a = grid(m.a * fx);
    pm.b = grid(-m.b * fx);
    pm.c = grid(m.c * fy);
    pm.d = grid(-m.d * fy);
    pm.tx = static_cast<int>(std::floor(m.a * ox + m.c * oy + m.tx + 0.5f));
    pm.ty = static_cast<int>(std::floor(H - (m.b * ox + m.d * oy + m.ty) + 0.5f));
    drawImage(canvas, texture, *u, src, pm, tint, blend);
    return true;
}

void SdlRenderer::drawImage(const sdl::Canvas& canvas, const Texture& texture, sdl::Upload& upload,
                            const sdl::SourceRect& src, const sdl::PixelTransform& pm, const Color4B& tint,
                            BlendMode blend) {
    const Clip c = drawClip();
    const sdl::PixelBox clip{c.x, c.y, c.x + c.w, c.y + c.h};
    const sdl::CanvasBlend mode =
        blend == BlendMode::Additive ? sdl::CanvasBlend::Additive : sdl::CanvasBlend::Alpha;
    const sdl::PixelImage* image = nullptr;
    sdl::SourceRect rect = src;
    int x = pm.tx, y = pm.ty;
    if (!(pm.a == 1 && pm.b == 0 && pm.c == 0 && pm.d == 1)) {
        const sdl::TransformCache::Picture* found = transforms_->find(&texture, texture.revision(), src, pm);
        const sdl::TransformCache::Picture& p =
            found
                ? *found
                : transforms_->picture(&texture, texture.revision(), nativePixels(texture, upload), src, pm);
        // The whole picture drawn again through the same transformed copy (a window of another
        // size; not a sprite growing frame by frame): its own pixels are not needed while it lasts.
        if (found && !upload.keepNative && !upload.nativeReleased && src.x == 0 && src.y == 0 &&
            src.w == upload.width && src.h == upload.height) {
            std::vector<std::uint32_t>().swap(upload.native.pixels);
            upload.nativeReleased = true;
        }
        image = &p.image;
        rect = sdl::SourceRect{0, 0, p.image.width, p.image.height};
        x += p.originX;
        y += p.originY;
    } else {
        image = &nativePixels(texture, upload);
    }
    if (x >= clip.x1 || y >= clip.y1 || x + rect.w <= clip.x0 || y + rect.h <= clip.y0) return;
    const bool unblended = image->opaque && tint.a == 255 && tint.r == 255 && tint.g == 255 &&
                           tint.b == 255 && blend == BlendMode::Alpha;
    const bool coversFrame = targets_.front().clips.empty() && !damageBox_ && x <= 0 && y <= 0 &&
                             x + rect.w >= canvas.width && y + rect.h >= canvas.height;
    if (damageBox_ && pendingClear_) {
        // A damaged frame clears box by box: an opaque image over all of this box (not cut by a
        // clip) makes its clear unnecessary, as a full-window one does the whole frame's.
        const Clip& d = *damageBox_;
        const bool coversBox = unblended && clip.x0 == d.x && clip.y0 == d.y && clip.x1 == d.x + d.w &&
                               clip.y1 == d.y + d.h && x <= d.x && y <= d.y && x + rect.w >= d.x + d.w &&
                               y + rect.h >= d.y + d.h;
        std::uint8_t& pending = boxPending_[static_cast<std::size_t>(damageBox_ - damage_.data())];
        if (coversBox)
            pending = 0;
        else if (pending)
            flushClear();
        pendingClear_ = std::find(boxPending_.begin(), boxPending_.end(), 1) != boxPending_.end();
    } else {
        if (pendingClear_ && !(unblended && coversFrame)) flushClear();
        pendingClear_ = false;
    }
    flushSdl();
    sdl::blitUnscaled(canvas, clip, *image, rect, x, y, tint, mode);
}

bool SdlRenderer::drawQuadsOnCanvas(const Texture& texture, const std::vector<TexturedVertex>& v,
                                    const AffineTransform& m, BlendMode blend) {
    sdl::Canvas canvas;
    if (v.size() % 6 != 0 || std::fabs(m.b) > 0 || std::fabs(m.c) > 0 || !frameCanvas(canvas)) return false;
    auto* u = static_cast<Upload*>(upload(texture));
    if (!u) return true;
    const float tw = static_cast<float>(u->width), th = static_cast<float>(u->height);
    // Particles: six vertices per quad (top-left, top-right, bottom-left, bottom-left, top-right,
    // bottom-right) over the whole texture in one colour. Anything else is left to SDL.
    for (size_t i = 0; i < v.size(); i += 6) {
        const TexturedVertex* q = &v[i];
        const bool quad = q[0].texCoord == Vec2(0, 0) && q[1].texCoord == Vec2(tw, 0) &&
                          q[2].texCoord == Vec2(0, th) && q[5].texCoord == Vec2(tw, th) &&
                          q[3].position == q[2].position && q[3].texCoord == q[2].texCoord &&
                          q[4].position == q[1].position && q[4].texCoord == q[1].texCoord &&
                          q[0].position.y == q[1].position.y && q[2].position.y == q[5].position.y &&
                          q[0].position.x == q[2].position.x && q[1].position.x == q[5].position.x;
        bool oneColour = true;
        for (int k = 1; k < 6; ++k) oneColour = oneColour && q[k].color == q[0].color;
        const float w = (q[1].position.x - q[0].position.x) * m.a,
                    h = (q[0].position.y - q[2].position.y) * m.d;
        if (!quad || !oneColour || w <= 0 || h <= 0) return false;
    }
    const float H = targetHeight();
    auto grid = [](float x) { return std::round(x * 4096.0f) / 4096.0f; };
    for (size_t i = 0; i < v.size(); i += 6) {
        const TexturedVertex* q = &v[i];
        if (q[0].color.a == 0) continue;
        // Whole pixels for the corner and the size: quads of the same size share one picture.
        const float left = q[0].position.x * m.a + m.tx, top = H - (q[0].position.y * m.d + m.ty);
        const float w = (q[1].position.x - q[0].position.x) * m.a,
                    h = (q[0].position.y - q[2].position.y) * m.d;
        sdl::PixelTransform pm;
        pm.a = grid(std::max(1.0f, std::round(w)) / tw);
        pm.d = grid(std::max(1.0f, std::round(h)) / th);
        pm.tx = static_cast<int>(std::floor(left + 0.5f));
        pm.ty = static_cast<int>(std::floor(top + 0.5f));
        drawImage(canvas, texture, *u, sdl::SourceRect{0, 0, u->width, u->height}, pm, q[0].color, blend);
    }
    return true;
}

SdlRenderer::Clip SdlRenderer::drawClip() const {
    const Target& t = current();
    Clip c = t.clips.empty() ? Clip{0, 0, t.width, t.height} : t.clips.back();
    if (damageBox_ && targets_.size() == 1) {
        const Clip& d = *damageBox_;
        const int x0 = std::max(c.x, d.x), y0 = std::max(c.y, d.y);
        const int x1 = std::min(c.x + c.w, d.x + d.w), y1 = std::min(c.y + c.h, d.y + d.h);
        c = Clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return c;
}

bool SdlRenderer::clippedAway() const {
    if (targets_.empty()) return true;
    const Clip c = drawClip();
    return c.w <= 0 || c.h <= 0;
}

void SdlRenderer::applyClip() {
    const Clip c = drawClip();
    if ((current().clips.empty() && !(damageBox_ && targets_.size() == 1)) || c.w <= 0 || c.h <= 0) {
        // An empty clip is not portable across SDL renderers; draws are skipped instead.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

template <typename Draw>
void SdlRenderer::inEachDamageBox(const Vec2* corners, std::size_t count, const AffineTransform& local,
                                  Draw&& draw) {
    if (!damagedFrame_ || targets_.size() != 1) {
        draw();
        return;
    }
    // The boxes the draw can reach (its corners' bounds on the frame's rows, two pixels wider
    // for rounding and filtering); the others are skipped before any of the draw's work.
    const AffineTransform m = frameTransform(local);
    const float H = static_cast<float>(current().height);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 p = m.apply(corners[i]);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, H - p.y), y1 = std::max(y1, H - p.y);
    }
    // The same draw cut to each rectangle in turn: the rectangles are disjoint, so no pixel is
    // drawn twice, and every pixel inside one gets what the whole frame would give it.
    for (const Clip& box : damage_) {
        if (x1 < box.x - 2 || y1 < box.y - 2 || x0 > box.x + box.w + 2 || y0 > box.y + box.h + 2) continue;
        damageBox_ = &box;
        applyClip();
        draw();
    }
    damageBox_ = nullptr;
    applyClip();
}

void SdlRenderer::pushClip(const Rect& logicalRect) {
    if (targets_.empty()) return;
    Target& t = current();
    const Rect rect = targets_.size() == 1
                          ? frameTransform(AffineTransform::identity()).applyToRect(logicalRect)
                          : logicalRect;
    const Clip outer = t.clips.empty() ? Clip{0, 0, t.width, t.height} : t.clips.back();
    t.clips.push_back(clipWithin(rect, t.height, outer));
    applyClip();
}

void SdlRenderer::popClip() {
    if (targets_.empty() || current().clips.empty()) return;
    current().clips.pop_back();
    applyClip();
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& texRect, const AffineTransform& local,
                              const Color4B& tint, bool flipX, bool flipY, BlendMode blend) {
    const float w = texRect.size.width, h = texRect.size.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    inEachDamageBox(corners, 4, local,
                    [&] { drawTextureClipped(texture, texRect, local, tint, flipX, flipY, blend); });
}

void SdlRenderer::drawTextureClipped(const Texture& texture, const Rect& texRect,
                                     const AffineTransform& local, const Color4B& tint, bool flipX,
                                     bool flipY, BlendMode blend) {
    if (clippedAway() || tint.a == 0) return;
    const AffineTransform m = frameTransform(local);
    if (drawOnCanvas(texture, texRect, m, tint, flipX, flipY, blend)) return;
    SDL_Texture* t = sdlTexture(texture);
    if (!t) return;
    sdlPending_ = true;
    const float w = texRect.size.width, h = texRect.size.height;
    if (w <= 0 || h <= 0) return;
    const float H = targetHeight();
    const bool opaque = static_cast<const Upload*>(texture.backendData().get())->opaque;
    SDL_Rect src{static_cast<int>(std::lround(texRect.origin.x)),
                 static_cast<int>(std::lround(texRect.origin.y)), static_cast<int>(std::lround(w)),
                 static_cast<int>(std::lround(h))};

    const float scale = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    const float tiny = 1e-5f * scale;
    if (std::fabs(m.b) <= tiny && std::fabs(m.c) <= tiny) {
        // Axis-aligned (the common case): one stretched copy, mirrored where a scale is negative.
        float x0 = m.tx, x1 = m.a * w + m.tx;
        float yBottom = m.ty, yTop = m.d * h + m.ty;
        SDL_FRect dst{std::min(x0, x1), H - std::max(yBottom, yTop), std::fabs(x1 - x0),
                      std::fabs(yTop - yBottom)};
        if (dst.w <= 0 || dst.h <= 0 || outsideClip(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return;
        // An opaque image at full opacity needs no blending (backgrounds): a plain copy.
        const bool unblended = opaque && tint.a == 255 && blend == BlendMode::Alpha;
        if (pendingClear_ && !(unblended && coversFrame(dst))) flushClear();
        pendingClear_ = false;
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_SetTextureBlendMode(t, unblended ? SDL_BLENDMODE_NONE : sdlBlend(blend));
        int flip = SDL_FLIP_NONE;
        if (flipX != (m.a < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY != (m.d < 0)) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE) {
            // A plain blit: the software renderer's rotating copy would first copy the image into
            // a scratch surface even at angle 0.
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    {
        float minX = m.tx, maxX = m.tx, minY = m.ty, maxY = m.ty;
        for (const Vec2& corner : {Vec2(w, 0), Vec2(0, h), Vec2(w, h)}) {
            const Vec2 p = m.apply(corner);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (maxX - minX <= 0 || maxY - minY <= 0 || outsideClip(minX, H - maxY, maxX, H - minY)) return;
    }
    flushClear();
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
    if (std::fabs(m.a * m.c + m.b * m.d) <= tiny * scale) {
        // Rotation and scale without skew: a rotated copy, much cheaper than triangles in software.
        const bool mirrored = m.a * m.d - m.b * m.c < 0;
        const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        // Angle of the image's x axis on screen (counter-clockwise, y-up); a mirrored transform is
        // a horizontal flip followed by the rotation.
        const float theta = mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
        const Vec2 centre = m.apply(Vec2(w / 2, h / 2));
        SDL_FRect dst{centre.x - sx * w / 2, (H - centre.y) - sy * h / 2, sx * w, sy * h};
        int flip = SDL_FLIP_NONE;
        if (flipX != mirrored) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(renderer_, t, &src, &dst, -theta * 180.0 / M_PI, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const float texW = static_cast<float>(texture.getPixelsWide()),
                texH = static_cast<float>(texture.getPixelsHigh());
    float u0 = clamp01(texRect.origin.x / texW), u1 = clamp01((texRect.origin.x + w) / texW);
    float v0 = clamp01(texRect.origin.y / texH), v1 = clamp01((texRect.origin.y + h) / texH);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Skewed (a rotated child of an unevenly scaled parent): triangles. Four around the centre:
    // SDL's software renderer turns a two-triangle quad that happens to be axis-aligned into a
    // plain copy and loses the texture's orientation.
    const Vec2 corners[5] = {{0, h}, {w, h}, {0, 0}, {w, 0}, {w / 2, h / 2}};
    const float us[5] = {u0, u1, u0, u1, (u0 + u1) / 2}, vs[5] = {v0, v0, v1, v1, (v0 + v1) / 2};
    SDL_Vertex v[5];
    for (int i = 0; i < 5; ++i) {
        Vec2 p = m.apply(corners[i]);
        v[i].position = SDL_FPoint{p.x, H - p.y};
        v[i].color = sdlColor(tint);
        v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    static const int indices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    SDL_RenderGeometry(renderer_, t, v, 5, indices, 12);
}

void SdlRenderer::drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                const AffineTransform& local, BlendMode blend) {
    if (!damagedFrame_) return drawTrianglesClipped(texture, vertices, local, blend);
    corners_.clear();
    for (const TexturedVertex& v : vertices) corners_.push_back(v.position);
    inEachDamageBox(corners_.data(), corners_.size(), local,
                    [&] { drawTrianglesClipped(texture, vertices, local, blend); });
}

void SdlRenderer::drawTrianglesClipped(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                                       const AffineTransform& local, BlendMode blend) {
    if (clippedAway() || vertices.size() < 3) return;
    const AffineTransform m = frameTransform(local);
    if (drawQuadsOnCanvas(texture, vertices, m, blend)) return;
    SDL_Texture* t = sdlTexture(texture);
    if (!t) return;
    flushClear();
    sdlPending_ = true;
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const float H = targetHeight();
    const float texW = static_cast<float>(texture.getPixelsWide()),
                texH = static_cast<float>(texture.getPixelsHigh());
    std::vector<SDL_Vertex> v(vertices.size() - vertices.size() % 3);
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 p = m.apply(vertices[i].position);
        v[i].position = SDL_FPoint{p.x, H - p.y};
        v[i].color = sdlColor(vertices[i].color);
        v[i].tex_coord =
            SDL_FPoint{clamp01(vertices[i].texCoord.x / texW), clamp01(vertices[i].texCoord.y / texH)};
    }
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
    sdlPending_ = true;
}

void SdlRenderer::drawSolidRect(const Rect& rect, const AffineTransform& local, const Color4B& color,
                                BlendMode blend) {
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMinX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMaxY()}};
    inEachDamageBox(corners, 4, local, [&] { drawSolidRectClipped(rect, local, color, blend); });
}

void SdlRenderer::drawSolidRectClipped(const Rect& rect, const AffineTransform& local, const Color4B& color,
                                       BlendMode blend) {
    if (clippedAway() || color.a == 0) return;
    const AffineTransform m = frameTransform(local);
    const float H = targetHeight();
    if (m.b == 0 && m.c == 0) {
        Vec2 p0 = m.apply(rect.origin), p1 = m.apply(Vec2(rect.getMaxX(), rect.getMaxY()));
        SDL_FRect r{std::min(p0.x, p1.x), H - std::max(p0.y, p1.y), std::fabs(p1.x - p0.x),
                    std::fabs(p1.y - p0.y)};
        if (outsideClip(r.x, r.y, r.x + r.w, r.y + r.h)) return;
        // An opaque colour blended over anything is that colour (alpha 255 included): a plain fill,
        // many times cheaper than the software renderer's blended one.
        const bool unblended = color.a == 255 && blend == BlendMode::Alpha;
        if (software_ && unblended && coversFrame(r)) {
            // It overwrites the whole frame, whatever was drawn before: it is the frame's clear, and
            // an opaque full-window image drawn next leaves it out as it would the clear.
            pendingClear_ = true;
            clearColor_ = color;
            return;
        }
        if (pendingClear_ && !(unblended && coversFrame(r))) flushClear();
        pendingClear_ = false;
        sdl::Canvas canvas;
        if (!unblended && frameCanvas(canvas)) {
            // SDL's blended fill is a generic per-pixel loop; ours blends four pixels at a time.
            // (Its plain fill writes past the caches, the faster way for large areas.)
            // Whole pixels as SDL takes them: the corner truncated, at least one pixel wide.
            const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
            const int w = std::max(static_cast<int>(r.w), 1), h = std::max(static_cast<int>(r.h), 1);
            const Clip c = drawClip();
            flushSdl();
            sdl::fillBlended(
                canvas, sdl::PixelBox{c.x, c.y, c.x + c.w, c.y + c.h}, sdl::PixelBox{x, y, x + w, y + h},
                color, blend == BlendMode::Additive ? sdl::CanvasBlend::Additive : sdl::CanvasBlend::Alpha);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, unblended ? SDL_BLENDMODE_NONE : sdlBlend(blend));
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        sdlPending_ = true;
        return;
    }
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(corners[i]);
        v[i].position = SDL_FPoint{p.x, H - p.y};
        v[i].color = sdlColor(color);
        v[i].tex_coord = SDL_FPoint{0, 0};
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    flushClear();
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
    sdlPending_ = true;
}

bool SdlRenderer::beginRenderTarget(Texture& target, const Color4B& clear) {
    const int w = target.getPixelsWide(), h = target.getPixelsHigh();
    if (w <= 0 || h <= 0) return false;
    flushClear();  // into the frame, before the target switches
    if (targets_.empty()) {
        // Between frames (a touch handler reading pixels back): the frame entry is implicit.
        Target frame;
        frame.width = outputWidth();
        frame.height = outputHeight();
        targets_.push_back(frame);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        logError("renderer: cannot create a %dx%d render target: %s", w, h, SDL_GetError());
        return false;
    }
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        logError("renderer: cannot render into a texture: %s", SDL_GetError());
        SDL_DestroyTexture(t);
        return false;
    }
    Target entry;
    entry.texture = &target;
    entry.sdlTexture = t;
    entry.width = w;
    entry.height = h;
    targets_.push_back(entry);
    // Switching targets resets SDL's clip; the new target starts unclipped.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    sdlPending_ = true;
    return true;
}

void SdlRenderer::endRenderTarget() {
    if (targets_.size() < 2) return;
    Target t = current();
    targets_.pop_back();
    std::vector<std::uint8_t> rgba(static_cast<size_t>(t.width) * t.height * 4, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), t.width * 4) != 0)
        logError("renderer: cannot read the render target: %s", SDL_GetError());
    unpremultiply(rgba);
    SDL_SetRenderTarget(renderer_, targets_.size() > 1 ? current().sdlTexture : nullptr);
    applyClip();
    SDL_DestroyTexture(t.sdlTexture);
    if (t.texture) t.texture->setPixels(t.width, t.height, std::move(rgba));
}

bool SdlRenderer::readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (surface_) {
        flushClear();
        flushSdl();
        width = surface_->w;
        height = surface_->h;
        rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    } else {
        if (captured_.empty()) return false;
        rgba = captured_;
        width = capturedWidth_;
        height = capturedHeight_;
    }
    // The window shows no transparency: the picture of it is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void SdlRenderer::contextRestored() {
    kept_.valid = false;
    // Uploads are keyed by renderer id; a fresh id makes every texture upload again.
    std::lock_guard lock(live().mutex);
    live().ids.erase(id_);
    id_ = nextRendererId++;
    live().ids.insert(id_);
}

}  // namespace engine
