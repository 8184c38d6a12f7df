/*
 * Creates a node that holds one reference to its texture for its lifetime and records the
 * requested capacity.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, unsigned capacity) {
    // Also covers the file overload, which passes on a null texture when the image does not load.
    if (!texture) return nullptr;
    auto* b = new SpriteBatchNode();
    texture->retain();
    b->texture_ = texture;
    b->capacity_ = capacity;
    return autoreleased(b);
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

}  // namespace engine
