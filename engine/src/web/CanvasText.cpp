// Text through the page's Canvas 2D (see engine/web/Backends.h). The layout follows the desktop's
// rasteriser: one line per '\n', lines wrapped at spaces to the box (less the outline on both
// sides), a word wider than the box broken between characters; lines one font height apart; the
// text block aligned in the box; the outline stroked under the fill, offset by its width.
#include "CanvasText.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"

// Loads every .ttf of `dir` as a FontFace named after its file; Module.tesselFonts maps the file
// name to the family, Module.tesselFontsPending counts the loads under way.
// clang-format off
EM_JS(void, tessel_fonts_load, (const char* dir), {
    const folder = UTF8ToString(dir);
    Module.tesselFonts = Module.tesselFonts || {};
    Module.tesselFontsPending = Module.tesselFontsPending || 0;
    Module.tesselFontMetrics = Module.tesselFontMetrics || {};
    /* The vertical metrics the desktop lays lines out by: the hhea ascender, descender and line
       gap over the head units per em. */
    const fontMetrics = bytes => {
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const tables = {};
        const count = view.getUint16(4);
        for (let i = 0; i < count; i++) {
            const at = 12 + 16 * i;
            const tag = String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2),
                                            view.getUint8(at + 3));
            tables[tag] = view.getUint32(at + 8);
        }
        if (tables.head === undefined || tables.hhea === undefined) return null;
        return {unitsPerEm: view.getUint16(tables.head + 18), ascender: view.getInt16(tables.hhea + 4),
                descender: view.getInt16(tables.hhea + 6), lineGap: view.getInt16(tables.hhea + 8)};
    };
    let names = [];
    try {
        names = FS.readdir(folder).filter(n => n.toLowerCase().endsWith(".ttf"));
    } catch (e) {
        console.warn('no font folder ' + folder);
        return;
    }
    names.forEach((name, index) => {
        const family = 'tessel-font-' + index;
        const bytes = FS.readFile(folder + '/' + name);
        const metrics = fontMetrics(bytes);
        if (metrics) Module.tesselFontMetrics[name] = metrics;
        const face = new FontFace(family, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
        Module.tesselFontsPending++;
        face.load().then(loaded => {
            document.fonts.add(loaded);
            Module.tesselFonts[name] = family;
        }, error => {
            console.warn('font ' + name + ' could not be loaded: ' + error);
        }).finally(() => { Module.tesselFontsPending--; });
    });
});
// clang-format on

// clang-format off
EM_JS(int, tessel_fonts_pending, (), { return Module.tesselFontsPending || 0; });
// clang-format on

// Draws `text` and returns its RGBA (straight alpha, malloc'd, the caller frees it) with its size
// in out[0], out[1]; null for an empty image.
// clang-format off
EM_JS(unsigned char*, tessel_text_draw,
      (const char* textPtr, const char* fontPtr, int size, int boxW, int boxH, int hAlign, int vAlign,
       const unsigned char* colorPtr, const unsigned char* strokePtr, int outline, int* out), {
    const text = UTF8ToString(textPtr);
    const file = UTF8ToString(fontPtr).split('/').pop();
    const family = (Module.tesselFonts || {})[file];
    const font = size + 'px ' + (family ? '"' + family + '", ' : "") + 'sans-serif';
    if (!Module.tesselTextCanvas) {
        Module.tesselTextCanvas = document.createElement('canvas');
        Module.tesselTextContext = Module.tesselTextCanvas.getContext('2d', {willReadFrequently: true});
    }
    const canvas = Module.tesselTextCanvas;
    let ctx = Module.tesselTextContext;
    ctx.font = font;
    const width = s => s.length ? Math.ceil(ctx.measureText(s).width) : 0;
    /* As the desktop: the ascent rounded up, the height and the line skip from the font metrics;
       the browser measures for a font without them. */
    const m = (Module.tesselFontMetrics || {})[file];
    let ascent, fontHeight, lineSkip;
    if (m && family) {
        const scale = size / m.unitsPerEm;
        ascent = Math.ceil(m.ascender * scale);
        fontHeight = Math.ceil((m.ascender - m.descender) * scale);
        lineSkip = Math.ceil((m.ascender - m.descender + m.lineGap) * scale);
    } else {
        const probe = ctx.measureText('Mg');
        ascent = Math.ceil(probe.fontBoundingBoxAscent);
        fontHeight = lineSkip = ascent + Math.ceil(probe.fontBoundingBoxDescent);
    }
    const maxWidth = boxW > 0 ? Math.max(1, boxW - 2 * outline) : 0;
    const lines = [];
    const wrap = para => {
        if (maxWidth <= 0 || width(para) <= maxWidth) { lines.push(para); return; }
        let line = "";
        let i = 0;
        while (i < para.length) {
            const start = i;
            while (i < para.length && para[i] === ' ') i++;
            while (i < para.length && para[i] !== ' ') i++;
            let word = para.substring(start, i);
            if (width(line + word) <= maxWidth) { line += word; continue; }
            if (line.length) { lines.push(line); word = word.replace(/^ +/, ""); line = ""; }
            let chars = Array.from(word);
            while (chars.length && width(chars.join("")) > maxWidth) {
                let cut = 1;
                while (cut < chars.length && width(chars.slice(0, cut + 1).join("")) <= maxWidth) cut++;
                lines.push(chars.slice(0, cut).join(""));
                chars = chars.slice(cut);
            }
            line = chars.join("");
        }
        if (line.length || !lines.length) lines.push(line);
    };
    const newline = String.fromCharCode(10), carriageReturn = String.fromCharCode(13);
    text.split(newline).forEach(p => wrap(p.endsWith(carriageReturn) ? p.slice(0, -1) : p));
    let textW = 0;
    lines.forEach(l => { textW = Math.max(textW, width(l)); });
    const anyText = textW > 0;
    let textH = anyText ? (lines.length - 1) * lineSkip + fontHeight : 0;
    if (anyText) { textW += 2 * outline; textH += 2 * outline; }
    const w = boxW > 0 ? boxW : textW;
    const h = boxH > 0 ? boxH : textH;
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
    if (!w || !h) return 0;
    if (canvas.width < w || canvas.height < h) {
        canvas.width = Math.max(canvas.width, w);
        canvas.height = Math.max(canvas.height, h);
        ctx = Module.tesselTextContext = canvas.getContext('2d', {willReadFrequently: true});
    }
    ctx.clearRect(0, 0, w, h);
    const ptr = _malloc(w * h * 4);
    if (anyText) {
        ctx.font = font;
        ctx.textBaseline = 'alphabetic';
        ctx.textAlign = 'left';
        const rgba = p => 'rgba(' + HEAPU8[p] + ',' + HEAPU8[p + 1] + ',' + HEAPU8[p + 2] + ',' + HEAPU8[p + 3] / 255 + ')';
        let top = 0;
        if (vAlign === 1) top = Math.floor((h - textH) / 2);
        else if (vAlign === 2) top = h - textH;
        lines.forEach((line, i) => {
            if (!line.length) return;
            const lineW = width(line) + 2 * outline;
            let left = 0;
            if (hAlign === 1) left = Math.floor((w - lineW) / 2);
            else if (hAlign === 2) left = w - lineW;
            const x = left + outline;
            const y = top + i * lineSkip + outline + ascent;
            if (outline > 0) {
                ctx.lineJoin = 'round';
                ctx.lineWidth = 2 * outline;
                ctx.strokeStyle = rgba(strokePtr);
                ctx.strokeText(line, x, y);
            }
            ctx.fillStyle = rgba(colorPtr);
            ctx.fillText(line, x, y);
        });
    }
    HEAPU8.set(ctx.getImageData(0, 0, w, h).data, ptr);
    return ptr;
});
// clang-format on

namespace engine::web {

void loadCanvasFonts(const std::string& fontDirectory) { tessel_fonts_load(fontDirectory.c_str()); }

bool canvasFontsReady() { return tessel_fonts_pending() == 0; }

bool CanvasText::rasterize(const std::string& utf8, const TextStyle& style, TextImage& out,
                           std::string* error) {
    out = TextImage{};
    const auto pixels = [](float v) { return std::max(0, static_cast<int>(std::lround(v))); };
    const int outline = style.stroke ? pixels(style.strokeWidth) : 0;
    int size[2] = {0, 0};
    unsigned char* rgba =
        tessel_text_draw(utf8.c_str(), style.fontPath.c_str(), std::max(1, pixels(style.fontSize)),
                         pixels(style.boxWidth), pixels(style.boxHeight), static_cast<int>(style.hAlign),
                         static_cast<int>(style.vAlign), style.color, style.strokeColor, outline, size);
    if (size[0] < 0 || size[1] < 0) {
        std::free(rgba);
        if (error) *error = "the canvas could not lay out the text";
        return false;
    }
    out.width = size[0];
    out.height = size[1];
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    if (rgba) {
        std::copy(rgba, rgba + out.rgba.size(), out.rgba.begin());
        std::free(rgba);
    }
    return true;
}

}  // namespace engine::web
