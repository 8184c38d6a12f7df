#pragma once
// A layer filled with one colour (its opacity is the colour's alpha). Default size: the window.
#include "engine/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
};

}  // namespace engine
