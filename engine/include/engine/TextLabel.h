#pragma once
// A line or box of TrueType text, drawn from a texture rendered whenever the text or its look
// changes (never during drawing). The content size is the rendered text's size: exactly the text
// (plus the stroke on every side) when no box is given, the box when one is. Default anchor
// (0.5, 0.5). The node colour and opacity tint the rendered text like a sprite's; the fill colour
// is the colour the glyphs are rendered in (default white).
//
// Fonts are files ("Font/x.ttf" under the asset root, or absolute paths). A font that cannot be
// opened gives an empty label (size 0, or the box) and one error log line. Korean text needs a
// face with Hangul; lines wrap only at spaces (or inside a word wider than the box).
#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/TextAlignment.h"

namespace engine {

class Texture;

class TextLabel : public Node {
public:
    // `dimensions` (0, 0): no box, one line per '\n'. A width with height 0: wrap at that width,
    // as tall as the text. Autoreleased; null only when the node cannot be initialised.
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions = Size(), TextHAlign hAlign = TextHAlign::Center,
                             TextVAlign vAlign = TextVAlign::Center);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return vAlign_; }
    void setFontFillColor(const Color3B& color);
    const Color3B& getFontFillColor() const { return fill_; }
    // An outline of `width` points around every glyph; the label grows by 2 × width each way.
    void enableStroke(const Color3B& color, float width);
    void disableStroke();
    bool isStrokeEnabled() const { return stroke_; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    float getStrokeWidth() const { return strokeWidth_; }

    // The rendered text (straight alpha). Null while the text renders to nothing.
    Texture* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    TextLabel();
    ~TextLabel() override;

private:
    void render();

    std::string text_, fontName_;
    float fontSize_ = 16;
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Center;
    TextVAlign vAlign_ = TextVAlign::Center;
    Color3B fill_ = Color3B::white();
    bool stroke_ = false;
    Color3B strokeColor_ = Color3B::black();
    float strokeWidth_ = 0;
    Texture* texture_ = nullptr;
    bool initialised_ = false;
};

}  // namespace engine
