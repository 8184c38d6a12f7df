#pragma once
// Writes real PNG files for tests (stored deflate blocks, no compression): a solid rectangle of one
// colour, so a test can make a promotion banner of any size without shipping a file.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testpng {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

// An RGBA image of `width` × `height` filled with (r, g, b, a).
inline std::string solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a = 255) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        for (int x = 0; x < width; ++x) raw += std::string{char(r), char(g), char(b), char(a)};
    }
    // zlib stream of stored blocks.
    std::string z = "\x78\x01";
    std::uint32_t s1 = 1, s2 = 0;
    for (unsigned char c : raw) {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? '\1' : '\0');
        z.push_back(char(n & 0xff));
        z.push_back(char(n >> 8));
        z.push_back(char(~n & 0xff));
        z.push_back(char((~n >> 8) & 0xff));
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    put32(z, (s2 << 16) | s1);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// The start of a PNG whose header claims `width` × `height` (1-bit grey by default, as in the
// 520 KB file of 65535 × 65535 that once crashed the decoder), with one row of real data after
// it: enough for any reader that trusts the header.
inline std::string claiming(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth = 1,
                            std::uint8_t colourType = 0) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string{char(bitDepth), char(colourType), 0, 0, 0};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string("\x78\x01\x00\x02\x00\xfd\xff\x00\x00", 9));
    chunk(png, "IEND", "");
    return png;
}

// A JPEG of a few hundred bytes whose frame header claims `width` × `height` (a 632-byte one
// claiming 28016 × 26473 once held the intro 25 s and peaked near 6 GB).
inline std::string jpegClaiming(std::uint16_t width, std::uint16_t height, std::uint8_t sof = 0xC0) {
    std::string j("\xff\xd8", 2);
    j += std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    std::string q("\xff\xdb\x00\x43\x00", 5);  // one quantisation table of ones
    q += std::string(64, '\x01');
    j += q;
    j += std::string{'\xff',
                     char(sof),
                     0,
                     11,
                     8,
                     char(height >> 8),
                     char(height & 0xff),
                     char(width >> 8),
                     char(width & 0xff),
                     1,
                     1,
                     0x11,
                     0};
    // A DC Huffman table with one code, then a scan of a few bytes.
    j += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    j += std::string("\xff\xc4\x00\x14\x10\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    j += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    j += std::string(400, '\0');
    j += std::string("\xff\xd9", 2);
    return j;
}

inline bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

}  // namespace testpng
