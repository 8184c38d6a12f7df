#pragma once
// Shares decoded textures by full path. The cache retains every texture it holds.
#include "engine/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture for the file, decoding it on first use. Null (log line) when the file
    // cannot be loaded; failures are not cached.
    Texture* addImage(const std::string& path);
    // Registers a generated texture under `key` (retained; replaces any previous one).
    void addTexture(const std::string& key, Texture* texture);
    Texture* textureForKey(const std::string& key) const;
    // Releases the textures nobody else holds any more.
    void removeUnusedTextures();
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }
    // After a lost graphics context: every texture will be uploaded again on next draw.
    void dropAllBackendData();

    ~TextureCache();

private:
    std::string keyFor(const std::string& path) const;
    std::unordered_map<std::string, Texture*> textures_;
};

}  // namespace engine
