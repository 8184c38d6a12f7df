/*
 * Draws a string from a texture laid out as a grid of equal cells, one cell for each byte of text.
 * The create function gets the texture from the cache and returns an autoreleased label, or null
 * if the image or the cell size is unusable. The label holds one reference to its texture until it
 * is destroyed or initialised again. setString fixes the content size, while draw works out the
 * grid from the texture's size on each call.
 */
#include "engine/CharMapLabel.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

CharMapLabel::~CharMapLabel() {
    if (texture_) texture_->release();
}

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                   int cellHeight, char firstChar) {
    Texture* map = TextureCache::instance().addImage(charMapFile);
    if (!map) return nullptr;
    auto* label = new CharMapLabel();
    if (!label->initWithString(text, map, cellWidth, cellHeight, firstChar)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

bool CharMapLabel::initWithString(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                                  char firstChar) {
    if (!Node::init() || !charMap) return false;
    if (cellWidth <= 0 || cellHeight <= 0) {
        logError("char map label: cell size %dx%d is not positive", cellWidth, cellHeight);
        return false;
    }
    // Retained before the old texture is released, so initialising again with the same texture
    // can't free it in between.
    charMap->retain();
    if (texture_) texture_->release();
    texture_ = charMap;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    // Kept as 0 to 255, the same form draw gives each character, so bytes above 127 don't turn
    // negative.
    firstChar_ = static_cast<unsigned char>(firstChar);
    text_.clear();
    setString(text);
    return true;
}

void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(static_cast<float>(text_.size() * cellWidth_), static_cast<float>(cellHeight_)));
}

void CharMapLabel::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || text_.empty()) return;
    const int columns = texture_->getPixelsWide() / cellWidth_;
    const int rows = texture_->getPixelsHigh() / cellHeight_;
    // A texture smaller than one cell gives zero columns or rows, and the index arithmetic below
    // would divide by zero.
    if (columns <= 0 || rows <= 0) return;
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    for (size_t i = 0; i < text_.size(); ++i) {
        // With firstChar '0' (48), the character '7' (55) has index 7; in a grid of 4 columns that
        // is column 3, row 1.
        int index = static_cast<unsigned char>(text_[i]) - firstChar_;
        // A character without a cell is left blank but still takes up its width, because positions
        // come from i.
        if (index < 0 || index >= columns * rows) continue;
        Rect cell(static_cast<float>((index % columns) * cellWidth_),
                  static_cast<float>((index / columns) * cellHeight_), static_cast<float>(cellWidth_),
                  static_cast<float>(cellHeight_));
        AffineTransform at = toWorld * AffineTransform::translation(static_cast<float>(i * cellWidth_), 0);
        renderer.drawTexture(*texture_, cell, at, tint, false, false, BlendMode::Alpha);
    }
}

}  // namespace engine
