#pragma once
// A TrueType label wrapped in a sprite, so it can be placed and faded like any sprite and carry
// a stroked shadow copy of its text behind it.
//
// The wrapper's content size is the text's size at creation (it does not follow later text
// changes); the text label sits at the wrapper's centre (z 1), the shadow, once setShadow made
// it, at the text's position plus (dx, −dy) (z 0). Both labels are children of the wrapper.
// setAnchorPoint here moves the anchor of the labels, not of the wrapper.

#include <engine/Sprite.h>
#include <engine/TextAlignment.h>
#include <engine/TextLabel.h>

#include <cstdint>
#include <string>

class KaLabelTTF : public engine::Sprite {
public:
    // No box, centred both ways. Null only when the sprite cannot be initialised.
    static KaLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static KaLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                              const engine::Size& dimensions,
                              engine::TextHAlign hAlign = engine::TextHAlign::Center,
                              engine::TextVAlign vAlign = engine::TextVAlign::Center);

    bool initLabel(const std::string& text, const std::string& fontName, float fontSize,
                   const engine::Size& dimensions, engine::TextHAlign hAlign, engine::TextVAlign vAlign);

    // Both texts.
    void setString(const std::string& text);
    const std::string& getString() const;
    void setHorizontalAlignment(engine::TextHAlign a);
    void setVerticalAlign(engine::TextVAlign a);
    void setDimensions(const engine::Size& size);
    // The anchor of both labels (the wrapper keeps its own).
    void setAnchorPoint(const engine::Vec2& point);
    // Both labels and the wrapper.
    void setOpacity(std::uint8_t opacity) override;
    // The text's fill colour; the shadow keeps its own.
    void setFontFillColor(const engine::Color3B& colour);
    void setStroke(const engine::Color3B& colour, float size);
    // First call: a copy of the text behind it, offset by (dx, −dy) (positive dy is down), with
    // a stroke of `colour` and width `strokeSize`, at `opacity` (truncated to its low 8 bits).
    // Later calls change only the stroke and the opacity; the offset stays.
    void setShadow(const engine::Color3B& colour, float opacity, float dx, float dy, float strokeSize);

    engine::TextLabel* getLabel() const { return label; }
    engine::TextLabel* getShadowLabel() const { return shadowLabel; }

    // An opacity given as a number: truncated to an unsigned integer, low 8 bits.
    static std::uint8_t opacityByte(float value);

private:
    engine::TextLabel* label = nullptr;        // child, z 1
    engine::TextLabel* shadowLabel = nullptr;  // child, z 0, or null
};
