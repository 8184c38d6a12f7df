/*
 * Fills a rectangle the size of the node with one colour. The create functions all lead to
 * initWithColor, which splits the colour into the node's colour and opacity. draw joins the
 * displayed values again, so later changes to either show up in the next drawing.
 */
#include "engine/ColorLayer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create() {
    auto* l = new ColorLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    // The window size is read once, here; this layer does not follow later changes.
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new ColorLayer();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

// Starts fully transparent, so nothing shows until the opacity is raised.
bool ColorLayer::init() {
    Size s = Director::instance().getWinSize();
    return initWithColor({0, 0, 0, 0}, s.width, s.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Size s = getContentSize();
    renderer.drawSolidRect(Rect(0, 0, s.width, s.height), toWorld,
                           Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
