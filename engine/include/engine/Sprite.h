#pragma once
// A textured rectangle. The content size is the texture rectangle's size (from the decoded
// image). Default anchor (0.5, 0.5). The sprite retains its texture.
#include "engine/Node.h"
#include "engine/Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite (no texture, size 0): draws nothing, can hold children.
    static Sprite* create();
    // The whole image (through the TextureCache). Null (log line) when it does not load.
    static Sprite* create(const std::string& file);
    // A rectangle (texture pixels, origin top-left) of the image.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the SpriteFrameCache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool initWithTexture(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_; }
    // Keeps the current rectangle when `texture` is at least as large; otherwise shows the whole texture.
    virtual void setTexture(Texture* texture);
    // Shows `rect` of the texture; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new autoreleased frame of the current texture and rectangle.
    SpriteFrame* displayFrame() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    Sprite();
    ~Sprite() override;

private:
    Texture* texture_ = nullptr;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
