/*
 * Shares textures by key and owns one reference per entry. addImage() keys them by resolved path,
 * while addTexture() uses the caller's key unchanged. Returned pointers are borrowed, so a texture
 * that is not retained elsewhere can be destroyed by the removal functions.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"

#include <vector>

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    // A path that does not resolve serves as its own key.
    return full.empty() ? path : full;
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Texture* t = Texture::createFromFile(path);
    // Failures are not remembered, so the next call tries to load the file again.
    if (!t) return nullptr;
    t->retain();
    textures_[key] = t;
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return;
    texture->retain();
    auto& slot = textures_[key];
    if (slot) slot->release();
    slot = texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    // The key is tried as given first, for textures from addTexture(), then as a resolved path,
    // for those from addImage().
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second;
    return nullptr;
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Only the cache's own reference is left.
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture* t : unused) t->release();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            // Removes one entry only; a texture stored under two keys stays cached under the
            // other.
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so code run by a destructor does not find entries
    // about to go.
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [k, t] : old) t->release();
}

void TextureCache::dropAllBackendData() {
    for (auto& [k, t] : textures_) t->dropBackendData();
}

}  // namespace engine
