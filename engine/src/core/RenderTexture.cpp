/*
 * Lets nodes be drawn into a texture that can itself be drawn or read back. The order is begin,
 * then drawNode as often as needed, then end; active_ holds the renderer between begin and end,
 * and drawNode does nothing outside that span. The director's renderer is used when there is one,
 * otherwise a shared offscreen renderer built by an installable factory.
 */
#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {
namespace {

OffscreenRendererFactory& offscreenFactory() {
    static OffscreenRendererFactory factory;
    return factory;
}

std::unique_ptr<Renderer>& fallback() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

// Used when the director has no renderer: the backend's offscreen renderer, whose only job is to
// host render targets. Created on first need, kept until the factory changes.
Renderer* fallbackRenderer() {
    auto& renderer = fallback();
    if (!renderer) {
        // Stays as the message unless the factory puts its own reason there.
        std::string error = "no offscreen renderer installed";
        if (offscreenFactory()) renderer = offscreenFactory()(&error);
        if (!renderer) {
            logError("render texture: %s", error.c_str());
            return nullptr;
        }
        renderer->beginFrame(Color4B(0, 0, 0, 0));
    }
    return renderer.get();
}

}  // namespace

void setOffscreenRendererFactory(OffscreenRendererFactory factory) {
    // Drops the renderer built by the old factory, so the next need builds one from the new.
    fallback().reset();
    offscreenFactory() = std::move(factory);
}

RenderTexture::RenderTexture() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

RenderTexture::~RenderTexture() {
    // Covers destruction between begin and end: the renderer must stop targeting the texture
    // before it is released.
    if (active_) active_->endRenderTarget();
    if (texture_) texture_->release();
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    return autoreleased(rt);
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) return false;
    // Zero bytes start the texture as transparent black. Widening to size_t first keeps the
    // product from overflowing int.
    texture_ = Texture::createWithPixels(
        width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 0));
    if (!texture_) return false;
    texture_->retain();
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

int RenderTexture::getPixelsWide() const { return texture_ ? texture_->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return texture_ ? texture_->getPixelsHigh() : 0; }

bool RenderTexture::begin(const Color4B& clear) {
    if (active_ || !texture_) return false;
    Renderer* r = Director::instance().getRenderer();
    if (!r) r = fallbackRenderer();
    if (!r || !r->beginRenderTarget(*texture_, clear)) return false;
    // Remembered so that end goes to the same renderer even if the director's changes meanwhile.
    active_ = r;
    return true;
}

void RenderTexture::drawNode(Node* node) {
    // Starting from identity leaves out the transforms of the node's parents.
    if (active_ && node) node->visit(active_, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!active_) return;
    active_->endRenderTarget();
    active_ = nullptr;
}

void RenderTexture::clear(const Color4B& color) {
    if (!texture_) return;
    // Fills the pixels in memory and replaces them whole, so no begin is needed.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(getPixelsWide()) * getPixelsHigh() * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    texture_->setPixels(getPixelsWide(), getPixelsHigh(), std::move(pixels));
}

const std::vector<std::uint8_t>& RenderTexture::readPixels() const {
    // Static, so the returned reference stays valid when there is no texture.
    static const std::vector<std::uint8_t> none;
    return texture_ ? texture_->getPixels() : none;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || &renderer == active_) return;  // never draw a target into itself
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexture(*texture_,
                         Rect(0, 0, static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())),
                         toWorld, tint, false, false, BlendMode::Alpha);
}

}  // namespace engine
