/*
 * Keeps a text label and an optional shadow label in step inside one sprite. create builds the
 * text label through initLabel and sizes the wrapper from it; the shadow is made on the first
 * setShadow call from the text label's current settings. The shared setters then forward to both,
 * skipping the shadow while it is null, but use the text label unchecked, so they rely on
 * initLabel having succeeded.
 */
#include "KaLabelTTF.h"

#include <cmath>

KaLabelTTF* KaLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, engine::Size(), engine::TextHAlign::Center,
                  engine::TextVAlign::Center);
}

KaLabelTTF* KaLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                               const engine::Size& dimensions, engine::TextHAlign hAlign,
                               engine::TextVAlign vAlign) {
    return engine::initOrRelease(new KaLabelTTF(), [&](KaLabelTTF& wrapper) {
        return wrapper.init() && wrapper.initLabel(text, fontName, fontSize, dimensions, hAlign, vAlign);
    });
}

bool KaLabelTTF::initLabel(const std::string& text, const std::string& fontName, float fontSize,
                           const engine::Size& dimensions, engine::TextHAlign hAlign,
                           engine::TextVAlign vAlign) {
    label = engine::TextLabel::create(text, fontName, fontSize, dimensions, hAlign, vAlign);
    if (!label) return false;
    const engine::Size size = label->getContentSize();
    setContentSize(size);
    // Half the measured size puts the text at the wrapper's centre; a later setString or
    // setDimensions does not recompute this position.
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(label, 1);
    return true;
}

void KaLabelTTF::setString(const std::string& text) {
    label->setString(text);
    if (shadowLabel) shadowLabel->setString(text);
}

const std::string& KaLabelTTF::getString() const { return label->getString(); }

void KaLabelTTF::setHorizontalAlignment(engine::TextHAlign a) {
    label->setHorizontalAlignment(a);
    if (shadowLabel) shadowLabel->setHorizontalAlignment(a);
}

void KaLabelTTF::setVerticalAlign(engine::TextVAlign a) {
    label->setVerticalAlignment(a);
    if (shadowLabel) shadowLabel->setVerticalAlignment(a);
}

void KaLabelTTF::setDimensions(const engine::Size& size) {
    label->setDimensions(size);
    if (shadowLabel) shadowLabel->setDimensions(size);
}

void KaLabelTTF::setAnchorPoint(const engine::Vec2& point) {
    label->setAnchorPoint(point);
    if (shadowLabel) shadowLabel->setAnchorPoint(point);
}

// Values wrap instead of saturating: 300.7 becomes 300 and then 44, and 256 becomes 0. Negative,
// infinite and NaN inputs give 0.
std::uint8_t KaLabelTTF::opacityByte(float value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
}

// This replaces the opacity the shadow got from setShadow; to have a fainter shadow again, call
// setShadow afterwards.
void KaLabelTTF::setOpacity(std::uint8_t opacity) {
    engine::Sprite::setOpacity(opacity);
    label->setOpacity(opacity);
    if (shadowLabel) shadowLabel->setOpacity(opacity);
}

void KaLabelTTF::setFontFillColor(const engine::Color3B& colour) { label->setFontFillColor(colour); }

void KaLabelTTF::setStroke(const engine::Color3B& colour, float size) { label->enableStroke(colour, size); }

void KaLabelTTF::setShadow(const engine::Color3B& colour, float opacity, float dx, float dy,
                           float strokeSize) {
    if (shadowLabel) {
        shadowLabel->enableStroke(colour, strokeSize);
        shadowLabel->setOpacity(opacityByte(opacity));
        return;
    }
    // A copy of the text: same font, size, box and alignment, so both lay out alike.
    shadowLabel = engine::TextLabel::create(label->getString(), label->getFontName(), label->getFontSize(),
                                            label->getDimensions(), label->getHorizontalAlignment(),
                                            label->getVerticalAlignment());
    // After a failure the pointer stays null, so the setters go on without a shadow and the next
    // setShadow tries again.
    if (!shadowLabel) return;
    // The y axis points up, hence the minus: text at (50, 20) with dx 2 and dy 3 puts the shadow
    // at (52, 17).
    shadowLabel->setPosition(label->getPosition() + engine::Vec2(dx, -dy));
    shadowLabel->setAnchorPoint(label->getAnchorPoint());
    shadowLabel->enableStroke(colour, strokeSize);
    shadowLabel->setOpacity(opacityByte(opacity));
    addChild(shadowLabel, 0);
}
