/*
 * Reads the format and pixel size from the first bytes of a PNG or JPEG without decoding it, and
 * checks sizes against limits. The signature picks the parser, which checks the data length before
 * it reads a field. A failure returns false and stores a reason if the caller passed a string. The
 * largest texture side is a shared atomic that can be lowered but not raised above its default.
 */
#include "engine/ImageDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {

std::atomic<int> g_maxTextureSide{kDefaultMaxTextureSide};

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int bigEndian16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

bool pngHeader(const std::uint8_t* p, std::size_t size, ImageHeader& out, std::string* error) {
    // Signature, then the first chunk must be IHDR: length 13, width, height (31 bits each).
    if (size < 8 + 8 + 13) return fail(error, "PNG header cut short");
    // The chunk length is at byte 8 and its type at 12, which puts width at 16 and height at 20.
    if (bigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return fail(error, "PNG without IHDR");
    const std::uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
    // A size above 31 bits would not fit the int casts below.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return fail(error, "PNG of no valid size");
    out = {ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool isStartOfFrame(int marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool jpegHeader(const std::uint8_t* p, std::size_t size, ImageHeader& out, std::string* error) {
    std::size_t i = 2;  // after SOI
    while (i < size) {
        if (p[i] != 0xFF) return fail(error, "JPEG segment without a marker");
        while (i < size && p[i] == 0xFF) ++i;  // fill bytes
        if (i >= size) break;
        const int marker = p[i++];
        // These markers stand alone; the bytes after them must not be taken for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return fail(error, "JPEG without a frame header");
        if (i + 2 > size) break;
        const int length = bigEndian16(p + i);
        // The length includes its own two bytes, so a value below 2 would leave i inside the
        // length field.
        if (length < 2) return fail(error, "JPEG segment of a bad length");
        if (isStartOfFrame(marker)) {
            // From i come length (2 bytes), precision (1), height (2) and width (2), so 7 bytes
            // must be there.
            if (length < 8 || i + 7 > size) break;
            const int h = bigEndian16(p + i + 3), w = bigEndian16(p + i + 5);
            // A height of 0 means "given later" (DNL): the size is not known from the header.
            if (w == 0 || h == 0) return fail(error, "JPEG of no valid size");
            out = {ImageHeader::Format::Jpeg, w, h};
            return true;
        }
        // From the length field to the next marker: a length of 16 skips the two length bytes and
        // 14 of content. Going past the end stops the loop.
        i += static_cast<std::size_t>(length);
    }
    return fail(error, "JPEG header cut short");
}

}  // namespace

bool readPngOrJpegHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Reset first, so a failed read leaves no earlier size behind.
    out = ImageHeader{};
    if (p && size >= 8 && std::memcmp(p, kPng, 8) == 0) return pngHeader(p, size, out, error);
    if (p && size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return jpegHeader(p, size, out, error);
    return fail(error, "not a PNG or JPEG image");
}

int maxTextureSide() { return g_maxTextureSide.load(); }

void setMaxTextureSide(int side) {
    // Zero or a negative side restores the default.
    g_maxTextureSide = side <= 0 ? kDefaultMaxTextureSide : std::min(side, kDefaultMaxTextureSide);
}

bool imageSizeWithin(int width, int height, int maxWidth, int maxHeight, std::int64_t maxPixels,
                     std::string* error) {
    // Widened before multiplying: 65536 x 65536 does not fit a 32-bit int.
    const std::int64_t pixels = std::int64_t(width) * std::int64_t(height);
    if (width > 0 && height > 0 && width <= maxWidth && height <= maxHeight && pixels <= maxPixels)
        return true;
    if (error)
        *error = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                 std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + " (" +
                 std::to_string(maxPixels) + " pixels in all) allows";
    return false;
}

}  // namespace engine
