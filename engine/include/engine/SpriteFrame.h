#pragma once
// A rectangle of a texture that a sprite can show. The rectangle is in texture pixels with the
// origin at the image's top-left. The frame retains its texture.
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // Null when `texture` is null. Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // Loads the texture through the TextureCache. Null when it does not load.
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    // The size a sprite takes when it shows this frame (the rectangle's size).
    Size getOriginalSize() const { return rect_.size; }

    SpriteFrame(Texture* texture, const Rect& rect);
    ~SpriteFrame() override;

private:
    Texture* texture_;
    Rect rect_;
};

}  // namespace engine
