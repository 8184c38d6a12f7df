/*
 * Turns UTF-8 text into an RGBA image in memory. rasterizeText first looks for a finished image;
 * on a miss composeText fetches the fonts, splits the text into lines, has SDL_ttf draw each one
 * in white and blends its coverage into the output in the style's colours. Fonts, font file bytes
 * and finished images share one process-wide FontCache behind a single mutex. The three public
 * functions take that mutex; the helpers expect it held and must not lock it again, as it is not
 * recursive.
 */
#include "engine/sdl/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/FileUtils.h"

namespace engine::sdl {
namespace {

// The images of recently rasterised texts by text and style: labels that come and go with the same
// words (a coin's "+30", a score that returns) are copied, not laid out and composed again.
class RecentTexts {
public:
    // Appends the raw bytes of each style field, so floats match only bit for bit. The zero bytes
    // keep text and path apart: "ab" with path "c" differs from "a" with "bc". A new style field
    // that changes the picture must be added here, or find returns an image made with another
    // value.
    static std::string keyOf(const std::string& utf8, const TextStyle& s) {
        std::string key = utf8;
        key += '\0';
        key += s.fontPath;
        key += '\0';
        auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
        for (float f : {s.fontSize, s.boxWidth, s.boxHeight, s.strokeWidth}) add(&f, sizeof f);
        const int layout[3] = {static_cast<int>(s.hAlign), static_cast<int>(s.vAlign), s.stroke ? 1 : 0};
        add(layout, sizeof layout);
        add(s.color, sizeof s.color);
        add(s.strokeColor, sizeof s.strokeColor);
        return key;
    }
    // The pointer leads into a list node and holds until add evicts that entry or clear runs, so
    // the caller copies the image while it has the lock. The splice moves the node without
    // invalidating the iterator in index_.
    const TextImage* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }
    // The limit for one image is 4 MiB / 8 = 524288 bytes, for example 512 x 256 pixels at 4 bytes
    // each. A key already present keeps its image.
    void add(const std::string& key, const TextImage& image) {
        const size_t size = image.rgba.size();
        if (size > kBudgetBytes / 8 || index_.count(key)) return;  // big texts are rarely repeated
        // Drops the least recently used entries until both limits leave room. The byte count and
        // the index are updated before pop_back, because both read the entry being removed.
        while (!order_.empty() && (bytes_ + size > kBudgetBytes || order_.size() >= kMaxTexts)) {
            bytes_ -= order_.back().second.rgba.size();
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, image);
        index_.emplace(key, order_.begin());
        bytes_ += size;
    }
    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }

private:
    // Counts pixel bytes only, not keys or list nodes.
    static constexpr size_t kBudgetBytes = 4u << 20;
    // Also bounds images without pixels, which add nothing to the byte count.
    static constexpr size_t kMaxTexts = 256;
    std::list<std::pair<std::string, TextImage>> order_;  // most recently used first
    // Points into order_; list iterators survive insertions and splices, so an entry goes stale
    // only when its node is erased.
    std::unordered_map<std::string, std::list<std::pair<std::string, TextImage>>::iterator> index_;
    // Sum of rgba.size() over order_.
    size_t bytes_ = 0;
};

// Fonts are cached per (file, size, outline). The outline is a property of the font object and
// changing it flushes the glyph cache, so stroked text keeps its own font object.
struct FontCache {
    // get and closeAll do not lock it themselves; their callers hold it.
    std::mutex mutex;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    // SDL_RWFromConstMem reads these bytes in place. Map nodes do not move when other fonts are
    // added, so the pointers stay good until closeAll.
    std::map<std::string, std::vector<std::uint8_t>> fileBytes;
    RecentTexts texts;
    bool initialised = false;

    // Returns a font that the cache still owns. A failure stores no font, so the next call tries
    // again; `error` may be null.
    TTF_Font* get(const std::string& path, int size, int outline, std::string* error) {
        if (!initialised) {
            if (TTF_Init() != 0) {
                if (error) *error = TTF_GetError();
                return nullptr;
            }
            initialised = true;
        }
        auto key = std::make_tuple(path, size, outline);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        // The font's bytes come through FileUtils' one check (a regular file of bounded size) and
        // stay here as long as any font object made from them reads them.
        auto bytes = fileBytes.find(path);
        if (bytes == fileBytes.end()) {
            std::vector<std::uint8_t> data = FileUtils::instance().getFileData(path);
            if (data.empty()) {
                if (error) *error = "cannot read font " + path;
                return nullptr;
            }
            bytes = fileBytes.emplace(path, std::move(data)).first;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
        // The 1 makes SDL_ttf close `rw`, also when opening fails; the bytes behind it remain in
        // fileBytes.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) {
            if (error) *error = std::string("cannot open font ") + path + ": " + TTF_GetError();
            return nullptr;
        }
        TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts.emplace(key, font);
        return font;
    }

    // Fonts close first, since they read from fileBytes and need SDL_ttf still running. Resetting
    // `initialised` lets the next get start SDL_ttf again, and a second call finds nothing left to
    // close.
    void closeAll() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        fileBytes.clear();
        texts.clear();
        if (initialised) TTF_Quit();
        initialised = false;
    }

    ~FontCache() { closeAll(); }
};

FontCache& cache() {
    static FontCache instance;
    return instance;
}

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // A failed measurement counts as width 0, so such text passes as fitting.
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t utf8Length(unsigned char lead) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is
    // 0xE, so 3. A stray continuation byte such as 0x80 counts as 1, which keeps callers moving
    // forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Breaks one paragraph (no '\n') into lines no wider than maxWidth pixels.
void wrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& lines) {
    // A maxWidth of 0 or less means no wrapping. An empty paragraph also adds its one line, so
    // blank lines keep their place.
    if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    // Between rounds `line` is empty or fits maxWidth.
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next word, with the spaces in front of it.
        size_t start = i;
        while (i < para.size() && para[i] == ' ') ++i;
        while (i < para.size() && para[i] != ' ') ++i;
        // Because a word carries its leading spaces, joining needs no separator. "aa bb cc" splits
        // into "aa", " bb" and " cc"; if only the first two fit, the lines are "aa bb" and "cc".
        std::string word = para.substr(start, i - start);
        std::string candidate = line + word;
        if (textWidth(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            // The spaces at a break are dropped; a word of nothing but spaces becomes empty.
            size_t first = word.find_first_not_of(' ');
            word = first == std::string::npos ? std::string() : word.substr(first);
            line.clear();
        }
        // A word wider than the box breaks between characters.
        while (!word.empty() && textWidth(font, word) > maxWidth) {
            // `cut` is the longest prefix, in bytes, found to fit, growing by whole characters. If
            // four letters of "abcdef" fit, "abcd" becomes a line and "ef" goes round again.
            size_t cut = 0;
            size_t next = utf8Length(static_cast<unsigned char>(word[0]));
            while (next <= word.size() && textWidth(font, word.substr(0, next)) <= maxWidth) {
                cut = next;
                if (next == word.size()) break;
                next += utf8Length(static_cast<unsigned char>(word[next]));
            }
            // When not even one character fits it is taken anyway, so each round shortens the word
            // and the loop ends. The min covers a sequence cut short at the end of the text.
            if (cut == 0) cut = std::min(word.size(), utf8Length(static_cast<unsigned char>(word[0])));
            lines.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        line = word;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
}

// Gives at least one line: "a\n\nb" yields "a", "" and "b", and a final '\n' adds an empty last
// line. A '\r' before the break is dropped, so "\r\n" breaks like '\n'.
std::vector<std::string> splitLines(TTF_Font* font, const std::string& utf8, int maxWidth) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        size_t nl = utf8.find('\n', pos);
        std::string para = utf8.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        wrapParagraph(font, para, maxWidth, lines);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// Draws the coverage of `surface` (rendered white) in `color` over the image at (x, y).
void blendOver(TextImage& img, SDL_Surface* surface, int x, int y, const uint8_t color[4]) {
    // The coverage is read where the rasteriser put it (32-bit pixels with an alpha mask), without
    // a converted copy.
    SDL_Surface* converted = nullptr;
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return;
        surface = converted;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        if (converted) SDL_FreeSurface(converted);
        return;
    }
    const Uint32 mask = surface->format->Amask;
    const int shift = surface->format->Ashift;
    // The coverage's share of the colour's alpha, for every coverage value.
    float share[256];
    // Coverage 128 with a colour alpha of 128 gives about 0.252.
    for (int a = 0; a < 256; ++a) share[a] = a / 255.0f * (color[3] / 255.0f);
    for (int sy = 0; sy < surface->h; ++sy) {
        int dy = y + sy;
        // Text larger than its box has offsets below 0 or past the edge; this test and the one for
        // columns clip it to the image.
        if (dy < 0 || dy >= img.height) continue;
        // The pitch is in bytes and may exceed 4 * w, so rows are stepped in bytes before the
        // cast.
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<size_t>(sy) * surface->pitch);
        for (int sx = 0; sx < surface->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= img.width) continue;
            float sa = share[(src[sx] & mask) >> shift];
            if (sa <= 0) continue;
            uint8_t* d = &img.rgba[(static_cast<size_t>(dy) * img.width + dx) * 4];
            if (d[3] == 0 || sa >= 1) {
                // Over nothing, or wholly covering: the formula below gives the colour itself (the
                // division cancels to well within the rounding) and the coverage's alpha.
                d[0] = color[0], d[1] = color[1], d[2] = color[2];
                d[3] = static_cast<uint8_t>(std::lround(sa * 255));
                continue;
            }
            // "Over" for straight alpha: colours are weighted by alpha, then divided by the
            // result's alpha. With sa = 0.5, white over opaque black gives oa = 1 and 127.5,
            // stored as 128. sa is above 0 here, so oa cannot be 0.
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                float value = (color[c] * sa + d[c] * da * (1 - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (converted) SDL_FreeSurface(converted);
}

// One point is one pixel: 15.5 becomes 16, and negative values become 0.
int pointsToPixels(float value) { return std::max(0, static_cast<int>(std::lround(value))); }

}  // namespace

std::vector<std::string> wrapTextLines(const std::string& utf8, const TextStyle& style) {
    std::lock_guard lock(cache().mutex);
    TTF_Font* font = cache().get(style.fontPath, std::max(1, pointsToPixels(style.fontSize)), 0, nullptr);
    // Without a font nothing can be measured, so the text comes back whole, even with '\n' in it.
    if (!font) return {utf8};
    int outline = style.stroke ? pointsToPixels(style.strokeWidth) : 0;
    return splitLines(font, utf8, style.boxWidth > 0 ? pointsToPixels(style.boxWidth) - 2 * outline : 0);
}

namespace {

// rasterizeText without the recent texts (the cache's lock held).
bool composeText(const std::string& utf8, const TextStyle& style, TextImage& out, std::string* error) {
    const int size = std::max(1, pointsToPixels(style.fontSize));
    const int outline = style.stroke ? pointsToPixels(style.strokeWidth) : 0;
    TTF_Font* fill = cache().get(style.fontPath, size, 0, error);
    if (!fill) return false;
    TTF_Font* stroke = nullptr;
    // A stroke width that rounds to 0, such as 0.4, draws no stroke and needs no second font.
    if (outline > 0) {
        stroke = cache().get(style.fontPath, size, outline, error);
        if (!stroke) return false;
    }

    const int boxW = pointsToPixels(style.boxWidth);
    const int boxH = pointsToPixels(style.boxHeight);
    // The stroke takes room on both sides: a box of 100 with outline 2 wraps at 96. The floor of 1
    // matters because 0 would turn wrapping off.
    std::vector<std::string> lines = splitLines(fill, utf8, boxW > 0 ? std::max(1, boxW - 2 * outline) : 0);
    const int lineSkip = TTF_FontLineSkip(fill);
    const int fontHeight = TTF_FontHeight(fill);

    int textW = 0;
    for (const auto& line : lines) textW = std::max(textW, textWidth(fill, line));
    bool anyText = textW > 0;
    // Three lines with a skip of 20 and a font height of 18 take 2 * 20 + 18 = 58 pixels; blank
    // lines count too.
    int textH = anyText ? (static_cast<int>(lines.size()) - 1) * lineSkip + fontHeight : 0;
    if (anyText) {
        textW += 2 * outline;
        textH += 2 * outline;
    }

    out.width = boxW > 0 ? boxW : textW;
    out.height = boxH > 0 ? boxH : textH;
    // All zeros is fully transparent, which blendOver treats as nothing underneath.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Text without visible width still succeeds: a transparent box, or an image without pixels
    // when no box sets the size.
    if (!anyText || out.width == 0 || out.height == 0) return true;

    int top = 0;
    // Text taller than the box gets a negative top: 60 in a box of 40 starts at -10 when centred,
    // losing 10 pixels at each end.
    if (style.vAlign == TextVAlign::Center)
        top = (out.height - textH) / 2;
    else if (style.vAlign == TextVAlign::Bottom)
        top = out.height - textH;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only the drawing is skipped; `y` comes from the index, so the blank line keeps its
        // height.
        if (line.empty()) continue;
        int lineW = textWidth(fill, line) + 2 * outline;
        int left = 0;
        if (style.hAlign == TextHAlign::Center)
            left = (out.width - lineW) / 2;
        else if (style.hAlign == TextHAlign::Right)
            left = out.width - lineW;
        int y = top + static_cast<int>(i) * lineSkip;
        // The stroke goes down first so that the fill covers its inner part.
        if (stroke) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(stroke, line.c_str(), white);
            if (!s) {
                if (error) *error = TTF_GetError();
                out = TextImage{};
                return false;
            }
            blendOver(out, s, left, y, style.strokeColor);
            SDL_FreeSurface(s);
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(fill, line.c_str(), white);
        if (!s) {
            if (error) *error = TTF_GetError();
            out = TextImage{};
            return false;
        }
        // The outlined glyphs reach `outline` pixels further on each side, so the fill shifts by
        // that much to sit in their middle.
        blendOver(out, s, left + outline, y + outline, style.color);
        SDL_FreeSurface(s);
    }
    return true;
}

}  // namespace

bool rasterizeText(const std::string& utf8, const TextStyle& style, TextImage& out, std::string* error) {
    out = TextImage{};
    std::lock_guard lock(cache().mutex);
    const std::string key = RecentTexts::keyOf(utf8, style);
    if (const TextImage* recent = cache().texts.find(key)) {
        out = *recent;
        return true;
    }
    // Only successful images are remembered; a failure is tried afresh next time.
    if (!composeText(utf8, style, out, error)) return false;
    cache().texts.add(key, out);
    return true;
}

void closeCachedFonts() {
    // With the lock held, no other thread can be measuring or drawing with a font as it closes.
    std::lock_guard lock(cache().mutex);
    cache().closeAll();
}

}  // namespace engine::sdl
