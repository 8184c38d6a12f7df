#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"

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
    return decoder->decode(data, size, out, error) && out.width > 0 && out.height > 0;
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
    if (t) t->path_ = full;
    return t;
}

Texture* Texture::createFromEncoded(const void* data, std::size_t size) {
    DecodedImage image;
    if (!decode(data, size, image, nullptr)) return nullptr;
    return createWithPixels(image.width, image.height, std::move(image.rgba));
}

bool Texture::canDecode(const void* data, std::size_t size) {
    DecodedImage image;
    return decode(data, size, image, nullptr);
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
    if (width < 0 || height < 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
