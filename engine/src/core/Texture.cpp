/*
 * Holds images as RGBA pixels, four bytes each, from raw data or from encoded data run through the
 * installed ImageDecoder. Creation ends in setPixels(), which checks the byte count and gives the
 * pixels a new revision. A texture loaded from a file can give up its pixels in
 * releaseDecodedCopy(), and getPixels() then decodes the file again on demand. These const methods
 * change cached state, so a read may involve file access.
 */
#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"

#include <atomic>

namespace engine {

namespace {
std::unique_ptr<ImageDecoder>& installedDecoder() {
    static std::unique_ptr<ImageDecoder> decoder;
    return decoder;
}

bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) {
    const ImageDecoder* decoder = imageDecoder();
    if (!decoder) {
        if (error) *error = "no image decoder installed";
        return false;
    }
    if (!data || size == 0) {
        if (error) *error = "no data";
        return false;
    }
    ImageHeader header;
    // The size is checked from the header alone, so an image over the limits is refused before its
    // pixels are decoded.
    if (!decoder->readHeader(data, size, header, error)) return false;
    const int side = maxTextureSide();
    if (!imageSizeWithin(header.width, header.height, side, side, kMaxImagePixels, error)) return false;
    if (!decoder->decode(data, size, out, error)) return false;
    // The pixels must be what the header said: that is all the bounds above were checked on.
    if (out.width != header.width || out.height != header.height || out.width <= 0 || out.height <= 0) {
        if (error) *error = "the decoded size differs from the header's";
        out = DecodedImage{};
        return false;
    }
    return true;
}
}  // namespace

void setImageDecoder(std::unique_ptr<ImageDecoder> decoder) { installedDecoder() = std::move(decoder); }

const ImageDecoder* imageDecoder() { return installedDecoder().get(); }

Texture* Texture::createFromFile(const std::string& path) {
    auto& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(path);
    auto bytes = files.getFileData(path);
    if (bytes.empty()) {
        logError("image %s could not be read", path.c_str());
        return nullptr;
    }
    DecodedImage image;
    std::string error;
    if (!decode(bytes.data(), bytes.size(), image, &error)) {
        logError("image %s could not be decoded: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    auto* t = createWithPixels(image.width, image.height, std::move(image.rgba));
    if (t) {
        // Set after createWithPixels(), because setPixels() clears source_. A non-empty source_ is
        // what allows the pixels to be released and read again later.
        t->path_ = full;
        t->source_ = path;
    }
    return t;
}

Texture* Texture::createFromEncoded(const void* data, std::size_t size) {
    DecodedImage image;
    if (!decode(data, size, image, nullptr)) return nullptr;
    return createWithPixels(image.width, image.height, std::move(image.rgba));
}

bool Texture::canDecode(const void* data, std::size_t size, std::string* error) {
    DecodedImage image;
    // Runs the full decode and discards the pixels, so it costs as much as decoding the image for
    // use.
    return decode(data, size, image, error);
}

void Texture::releaseThreadData() {
    if (const ImageDecoder* decoder = imageDecoder()) decoder->releaseThreadData();
}

Texture* Texture::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto* t = new Texture();
    if (!t->setPixels(width, height, std::move(rgba))) {
        logError("texture pixels do not match %dx%d", width, height);
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

bool Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // A 2 by 3 image needs exactly 24 bytes. The factors are widened before multiplying so that
    // the product is not computed in int. A zero size with no bytes is accepted.
    if (width < 0 || height < 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // The released flag and the saved alpha describe the old pixels and must not outlive them.
    released_ = false;
    alpha_.clear();
    source_.clear();  // new pixels: the file no longer holds them
    // Unique across textures, not only increasing: (texture, revision) names one set of pixels
    // even when a texture is freed and another takes its address.
    static std::atomic<std::uint64_t> lastRevision{1};
    revision_ = ++lastRevision;
    return true;
}

const std::vector<std::uint8_t>& Texture::getPixels() const {
    if (released_) {
        // Cleared before the attempt, so a failed reload is not repeated on each call. The pixels
        // then stay empty, and callers have to check the size before indexing.
        released_ = false;
        DecodedImage image;
        const auto bytes = FileUtils::instance().getFileData(source_);
        std::string error;
        if (!bytes.empty() && decode(bytes.data(), bytes.size(), image, &error) && image.width == width_ &&
            image.height == height_)
            pixels_ = std::move(image.rgba);
        else
            logError("image %s could not be decoded again", source_.c_str());
    }
    return pixels_;
}

void Texture::releaseDecodedCopy() const {
    // Pixels are kept when there is no file to read them from, or once pixelAt() has been used,
    // which would otherwise force a new decode.
    if (source_.empty() || readBack_ || released_) return;
    if (keepAlpha_) {
        // Keeps one byte in four for alphaAt(): a 64 by 64 texture goes from 16384 bytes to 4096.
        alpha_.resize(pixels_.size() / 4);
        for (std::size_t i = 0; i < alpha_.size(); ++i) alpha_[i] = pixels_[i * 4 + 3];
    }
    released_ = true;
    // Swapping with an empty vector gives up the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

std::uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // At width 10, the point (3, 2) is pixel 23, whose alpha is byte 95 of the RGBA data.
    const std::size_t i = std::size_t(y) * width_ + x;
    // Answers from the saved alpha without decoding. If none was kept, getPixels() below brings
    // the whole image back.
    if (released_ && alpha_.size() == std::size_t(width_) * std::size_t(height_)) return alpha_[i];
    const std::vector<std::uint8_t>& pixels = getPixels();
    return pixels.size() > i * 4 + 3 ? pixels[i * 4 + 3] : 0;
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // From now on releaseDecodedCopy() leaves the pixels in place.
    readBack_ = true;
    const std::vector<std::uint8_t>& pixels = getPixels();
    if (pixels.size() != std::size_t(width_) * std::size_t(height_) * 4) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
