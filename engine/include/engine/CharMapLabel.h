#pragma once
// Text drawn from a character-map image: a grid of equal cells read left to right, top to bottom,
// the first cell showing `firstChar`, the next firstChar + 1, and so on (digit atlases: "0".."9").
// Each character of the text draws its cell; a character outside the map leaves its cell empty.
// Content size: (characters × cell width, cell height). Default anchor (0, 0), like a plain node.
// The node colour and opacity tint the glyphs.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

class CharMapLabel : public Node {
public:
    // `charMapFile` through the TextureCache. Null (log line) when the image does not load or the
    // cell size is not positive. Autoreleased.
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                int cellHeight, char firstChar);
    bool initWithString(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                        char firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    CharMapLabel() = default;
    ~CharMapLabel() override;

private:
    std::string text_;
    Texture* texture_ = nullptr;
    int cellWidth_ = 0, cellHeight_ = 0;
    unsigned char firstChar_ = '0';
};

}  // namespace engine
