/*
 * Shows text by having the installed TextRasterizer turn it into pixels, which are kept in a
 * texture and drawn as one rectangle. Setters store a value and call render(), which rebuilds the
 * image and takes the content size from it. A rasterizer has to be installed before a label is
 * created; otherwise render() logs an error and leaves the label blank.
 */
#include "engine/TextLabel.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/Texture.h"

namespace engine {

namespace {
std::unique_ptr<TextRasterizer>& installedRasterizer() {
    // Created on first use, so installing from another file's static initialiser does not depend
    // on initialisation order.
    static std::unique_ptr<TextRasterizer> rasterizer;
    return rasterizer;
}
}  // namespace

void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
    // Destroys the previous rasterizer, so pointers obtained earlier from textRasterizer() must no
    // longer be used. Existing labels keep their current image until their next render().
    installedRasterizer() = std::move(rasterizer);
}

TextRasterizer* textRasterizer() { return installedRasterizer().get(); }

TextLabel::TextLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

TextLabel::~TextLabel() {
    if (texture_) texture_->release();
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    auto* label = new TextLabel();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

bool TextLabel::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Until this is set render() does nothing, so setters called earlier only store their values.
    // Of those, fill and stroke survive, because the assignments above overwrite the rest.
    initialised_ = true;
    render();
    return true;
}

void TextLabel::render() {
    if (!initialised_) return;
    TextStyle style;
    style.fontPath = FileUtils::instance().fullPathForFilename(fontName_);
    style.fontSize = fontSize_;
    style.boxWidth = dimensions_.width;
    style.boxHeight = dimensions_.height;
    style.hAlign = hAlign_;
    style.vAlign = vAlign_;
    // The fill colour goes into the pixels, while the node's displayed colour and opacity are
    // applied as a tint in draw() and need no new image.
    style.color[0] = fill_.r;
    style.color[1] = fill_.g;
    style.color[2] = fill_.b;
    // A stroke needs both the switch and a positive width; enableStroke() with width 0 draws none.
    style.stroke = stroke_ && strokeWidth_ > 0;
    style.strokeColor[0] = strokeColor_.r;
    style.strokeColor[1] = strokeColor_.g;
    style.strokeColor[2] = strokeColor_.b;
    style.strokeWidth = strokeWidth_;

    TextImage image;
    std::string error;
    TextRasterizer* rasterizer = textRasterizer();
    if (!rasterizer) error = "no text rasteriser installed";
    // The order matters: the rasterizer is called only once a font path and a rasterizer are known
    // to exist. When the font alone is missing, error is empty and the log names the font instead.
    if (style.fontPath.empty() || !rasterizer || !rasterizer->rasterize(text_, style, image, &error)) {
        logError("label: %s", error.empty() ? ("no font file " + fontName_).c_str() : error.c_str());
        // Discards any partial output and substitutes a transparent box. Dimensions of 100.5 by 20
        // give a 100 by 20 image of 8000 zero bytes; a dimension of 0 or less gives 0 and so no
        // texture.
        image = TextImage{};
        image.width = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : 0;
        image.height = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : 0;
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    }
    setContentSize(Size(static_cast<float>(image.width), static_cast<float>(image.height)));
    if (image.width == 0 || image.height == 0) {
        // With nothing to show the texture is dropped and draw() skips the label. A later
        // non-empty render creates a new one.
        if (texture_) texture_->release();
        texture_ = nullptr;
        return;
    }
    if (texture_) {
        // Reuses the same Texture object, whose revision changes with the new pixels.
        texture_->setPixels(image.width, image.height, std::move(image.rgba));
        return;
    }
    texture_ = Texture::createWithPixels(image.width, image.height, std::move(image.rgba));
    // The created texture is autoreleased, so the label takes its own reference to keep it.
    if (texture_) texture_->retain();
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void TextLabel::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    render();
}

void TextLabel::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void TextLabel::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    render();
}

void TextLabel::setHorizontalAlignment(TextHAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    render();
}

void TextLabel::setVerticalAlignment(TextVAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    render();
}

void TextLabel::setFontFillColor(const Color3B& color) {
    // There is no equality test here, so setting the same colour again still rasterises the text.
    fill_ = color;
    render();
}

void TextLabel::enableStroke(const Color3B& color, float width) {
    stroke_ = true;
    strokeColor_ = color;
    strokeWidth_ = width;
    render();
}

void TextLabel::disableStroke() {
    if (!stroke_) return;
    stroke_ = false;
    render();
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexture(*texture_,
                         Rect(0, 0, static_cast<float>(texture_->getPixelsWide()),
                              static_cast<float>(texture_->getPixelsHigh())),
                         toWorld, tint, false, false, BlendMode::Alpha);
}

}  // namespace engine
