#pragma once
// What nodes draw through. The SDL backend implements it; headless runs have none (the director's
// renderer is null and visit() draws nothing).
//
// Coordinates: every transform given here maps a node's local space (y-up, points) into the
// current target's space: the window (y-up, origin bottom-left, one point = one window pixel), or
// while a render target is active, the target texture (y-up, origin bottom-left, pixels).
// Clip rectangles are in that same space. The backend flips to its own row order.
#include "engine/Color.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive };

struct TexturedVertex {
    Vec2 position;  // local space, transformed by the call's transform
    Vec2 texCoord;  // texture pixels, origin top-left of the image
    Color4B color;  // multiplies the texel (straight alpha)
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a window frame cleared to `clear`.
    virtual void beginFrame(const Color4B& clear) = 0;
    // Starts a window frame that redraws only `damage` (window space, disjoint rectangles): the
    // clear and every draw until endFrame are cut to those rectangles, the pixels outside them stay
    // those of the last frame ended, and endFrame presents only them. False, and no frame started,
    // when the backend does not keep its last frame (or it is gone): draw a whole frame instead.
    virtual bool beginDamagedFrame(const Color4B& clear, const std::vector<Rect>& damage) {
        (void)clear;
        (void)damage;
        return false;
    }
    virtual void endFrame() = 0;

    // Draws `texRect` (texture pixels, origin top-left) of `texture` as the local quad
    // (0, 0)-(texRect.width, texRect.height): its top-left texel at local (0, height).
    // `tint` multiplies every texel (its alpha is the opacity). Flips mirror the texture inside the quad.
    virtual void drawTexture(const Texture& texture, const Rect& texRect, const AffineTransform& transform,
                             const Color4B& tint, bool flipX, bool flipY, BlendMode blend) = 0;
    // Triangles (three vertices each) of one texture: particles, progress bars, stretched art.
    virtual void drawTriangles(const Texture& texture, const std::vector<TexturedVertex>& vertices,
                               const AffineTransform& transform, BlendMode blend) = 0;
    // A filled local rectangle.
    virtual void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                               BlendMode blend = BlendMode::Alpha) = 0;

    // Nested clipping: the active clip becomes the intersection of `rect` with the previous one.
    // An empty intersection draws nothing until the matching pop.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;

    // Draws go into `target` (its size in pixels) until endRenderTarget(); clip stack saved and
    // restored around it. Returns false when the backend cannot render into textures.
    virtual bool beginRenderTarget(Texture& target, const Color4B& clear) = 0;
    // Ends the target and copies its pixels into the texture (Texture::setPixels, top row first).
    virtual void endRenderTarget() = 0;

    // The last frame's window pixels, RGBA, top row first. False when unsupported.
    virtual bool readWindowPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
        (void)rgba;
        (void)width;
        (void)height;
        return false;
    }
    // The graphics context was recreated: forget cached state (textures re-upload on their own).
    virtual void contextRestored() {}
};

// Makes a renderer that only hosts render targets (render textures draw through one when the
// director has none). A backend installs it at start-up; null (or a null factory) on failure.
using OffscreenRendererFactory = std::function<std::unique_ptr<Renderer>(std::string* error)>;
void setOffscreenRendererFactory(OffscreenRendererFactory factory);

}  // namespace engine
