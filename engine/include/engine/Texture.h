#pragma once
// An image decoded into RGBA pixels (8 bits per channel, straight alpha, top row first) kept in
// memory. Size is in pixels; one pixel is one point. The renderer uploads it on first draw and
// keeps its own handle in the texture (backend data), re-uploading when the revision changes.
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    // Decodes a file (name resolved by FileUtils) with the installed ImageDecoder. Null (and a
    // log line) when it cannot be read or decoded. Autoreleased.
    static Texture* createFromFile(const std::string& path);
    // Decodes an image held in memory (PNG, JPEG, ...). Null on failure. Autoreleased.
    static Texture* createFromEncoded(const void* data, std::size_t size);
    // True when the bytes decode as an image. Touches no engine object: safe on any thread.
    // `error` (if given) gets the reason when not.
    static bool canDecode(const void* data, std::size_t size, std::string* error = nullptr);
    // Every decode first reads the image's header and refuses, without decoding, an image beyond
    // maxTextureSide() on a side or kMaxImagePixels in all (ImageDecoder.h).
    // Frees what decoding keeps per thread (the decoder's error text). A thread the engine did not
    // start calls it before it ends when it used canDecode; the main thread never needs to.
    static void releaseThreadData();
    // Takes `rgba` (width*height*4 bytes, top row first). Null when the sizes disagree. Autoreleased.
    static Texture* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // The decoded pixels; a texture whose copy was released decodes its file again (empty when
    // that fails).
    const std::vector<std::uint8_t>& getPixels() const;
    // (x, y) in pixels from the top-left; transparent black outside the image. A texture read
    // this way keeps its decoded copy from then on (a button's pixel test reads it on every touch).
    Color4B pixelAt(int x, int y) const;
    // The renderer calls it once it holds the pixels itself: a texture decoded from a file and never
    // read back frees its decoded copy (getPixels decodes again when another upload needs it).
    void releaseDecodedCopy() const;
    // Marks the texture as read back before the renderer could release its copy.
    void keepDecodedCopy() const { readBack_ = true; }
    bool holdsDecodedCopy() const { return !released_; }
    // The alpha at (x, y) (0 outside). With keepAlpha() the released copy leaves its alpha behind,
    // a quarter of its size: what a pixel-exact hit test reads.
    std::uint8_t alphaAt(int x, int y) const;
    void keepAlpha() const { keepAlpha_ = true; }
    // Replaces the pixels (same rules as createWithPixels); bumps the revision. False on size mismatch.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // The file it came from ("" for generated textures).
    const std::string& getPath() const { return path_; }

    // Renderer-private data. The backend stores its GPU/SDL handle here; dropping it (context
    // lost) makes the backend upload again. `revision` changes whenever the pixels change, to a value no
    // other texture had.
    const std::shared_ptr<void>& backendData() const { return backend_; }
    void setBackendData(std::shared_ptr<void> data, std::uint64_t revision) const {
        backend_ = std::move(data);
        backendRevision_ = revision;
    }
    std::uint64_t backendRevision() const { return backendRevision_; }
    std::uint64_t revision() const { return revision_; }
    void dropBackendData() const { backend_.reset(); }
    // The same kind of slot for the GLES2 renderer, which may draw a texture that SDL's offscreen
    // renderer (render targets) also uploads. dropBackendData() leaves it: that renderer forgets
    // its uploads itself when its context is lost (Renderer::contextRestored).
    const std::shared_ptr<void>& glBackendData() const { return glBackend_; }
    void setGlBackendData(std::shared_ptr<void> data) const { glBackend_ = std::move(data); }

    Texture() = default;

private:
    int width_ = 0, height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    std::string path_;
    std::string source_;  // the name it was loaded by, to decode it again
    mutable bool released_ = false, readBack_ = false, keepAlpha_ = false;
    mutable std::vector<std::uint8_t> alpha_;  // one byte a pixel, kept when the copy is released
    std::uint64_t revision_ = 1;
    mutable std::shared_ptr<void> backend_;
    mutable std::uint64_t backendRevision_ = 0;
    mutable std::shared_ptr<void> glBackend_;
};

}  // namespace engine
