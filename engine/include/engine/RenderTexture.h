#pragma once
// An offscreen picture that nodes are drawn into, read back as pixels.
//
//   auto* rt = RenderTexture::create(w, h);
//   rt->begin();               // cleared to transparent
//   sprite->visit(rt->renderer(), AffineTransform::identity());   // or rt->drawNode(sprite)
//   rt->end();                 // the pixels are now in rt->getTexture() and readPixels()
//
// Space inside: y-up, origin at the bottom-left pixel, one point per pixel; a node is drawn with
// its own position, scale and rotation relative to that origin. Read-back rows come top row
// first (straight alpha). It draws through the director's renderer, or, when none is set
// (headless runs and tests), through a private software renderer, so read-back always works.
// As a node it shows its picture with its bottom-left corner at its position minus the anchor;
// default anchor (0.5, 0.5) and content size (w, h).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Node.h"

namespace engine {

class Renderer;
class Texture;

class RenderTexture : public Node {
public:
    // Null when a size is not positive. Autoreleased.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Starts drawing into the texture, cleared to `clear`. False when already begun or when no
    // renderer can draw into textures.
    bool begin(const Color4B& clear = Color4B(0, 0, 0, 0));
    // The renderer to draw with between begin() and end() (null outside).
    Renderer* renderer() const { return active_; }
    // Draws `node` (and its children) between begin() and end().
    void drawNode(Node* node);
    // Ends drawing and reads the pixels back.
    void end();
    // Clears the picture to `color` at once.
    void clear(const Color4B& color);

    Texture* getTexture() const { return texture_; }
    int getPixelsWide() const;
    int getPixelsHigh() const;
    // The picture, RGBA, top row first, width × height × 4 bytes.
    const std::vector<std::uint8_t>& readPixels() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    RenderTexture();
    ~RenderTexture() override;

private:
    Texture* texture_ = nullptr;
    Renderer* active_ = nullptr;
};

}  // namespace engine
