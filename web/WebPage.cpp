/*
 * Joins the C++ host to the page through small JavaScript functions: the address's options, the
 * hidden text field, new tabs and the saved data. Options are read once and checked, and a bad one
 * is replaced by a default. Saved data lives in a directory backed by IndexedDB: mounting starts
 * an asynchronous read, savedDataReady() tells when it is over, and syncSavedData() writes back
 * when something has changed. The shared state of that is Module.tesselData, so mounting has to
 * come first.
 */
#include "WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "GameList.h"
#include "KaLib.h"
#include "engine/Log.h"

// clang-format off
EM_JS(char*, tessel_page_param, (const char* namePtr), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr));
    return value === null ? 0 : stringToNewUTF8(value);
});
// clang-format on

// clang-format off
EM_JS(char*, tessel_browser_language, (), {
    return stringToNewUTF8((navigator.languages && navigator.languages[0]) || navigator.language || 'en');
});
// clang-format on

// clang-format off
EM_JS(void, tessel_show_no_webgl, (), {
    if (Module.tesselPage) Module.tesselPage.noWebGl();
});
// clang-format on

// clang-format off
EM_JS(void, tessel_first_frame, (), {
    Module.tesselFirstFrameMs = performance.now();
    if (Module.tesselPage) Module.tesselPage.started();
});
// clang-format on

// clang-format off
EM_JS(void, tessel_text_field, (int wanted), {
    let field = document.getElementById("text-field");
    if (!field) {
        field = document.createElement("input");
        field.id = "text-field";
        field.type = "text";
        field.autocomplete = "off";
        field.setAttribute("autocapitalize", "off");
        field.setAttribute("aria-label", "name");
        // Out of sight but still laid out, since an element that is not displayed cannot take the
        // focus.
        field.style.cssText = "position: fixed; left: 0; bottom: 0; width: 1px; height: 1px; opacity: 0; border: 0; padding: 0";
        // Takes the whole text and empties the field, so nothing is sent twice. The copy is freed
        // right after the call, so the receiver must not keep the pointer.
        const send = () => {
            const text = field.value;
            field.value = "";
            if (!text) return;
            const ptr = stringToNewUTF8(text);
            Module._tessel_text_typed(ptr);
            _free(ptr);
        };
        // While an input method is composing, as for Hangul, the unfinished text stays in the
        // field; compositionend sends the result.
        field.addEventListener("input", e => { if (!e.isComposing) send(); });
        field.addEventListener("compositionend", send);
        // Takes the focus back while text is wanted, after the running focus change has finished.
        field.addEventListener("blur", () => { if (Module.tesselTextWanted) setTimeout(() => field.focus(), 0); });
        document.body.appendChild(field);
    }
    Module.tesselTextWanted = !!wanted;
    field.value = "";
    if (wanted) field.focus({preventScroll: true});
    else field.blur();
});

EM_JS(int, tessel_open_tab, (const char* addressPtr), {
    const address = UTF8ToString(addressPtr);
    let url;
    try { url = new URL(address); } catch (e) { return 0; }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return 0;
    window.open(url.href, '_blank', 'noopener,noreferrer');
    return 1;
});
// clang-format on


// clang-format off
EM_JS(void, tessel_data_mount, (const char* dirPtr), {
    const dir = UTF8ToString(dirPtr);
    const d = Module.tesselData = {dir: dir, ready: false, dirty: false, syncing: false, refused: false, told: false};
    FS.mkdir(dir);
    const touches = path => typeof path === 'string' && (path === dir || path.startsWith(dir + '/'));
    for (const name of ['rename', 'unlink', 'rmdir']) {
        // Only these calls mark the data as changed, judged by their first path, which for a
        // rename is the old name. Writing into a file does not, so a save has to end in one of
        // them.
        const original = FS[name];
        FS[name] = function(path) {
            if (touches(path)) d.dirty = true;
            return original.apply(this, arguments);
        };
    }
    const refuse = why => {
        d.refused = true;
        console.warn('saved data: the browser refused its storage (' + why + '); nothing will be kept');
    };
    if (typeof indexedDB === 'undefined') { refuse('no IndexedDB'); d.ready = true; return; }
    try {
        // The mounted directory is empty until syncfs has filled it. If either fails, ready is
        // still set, so the game starts without saved data instead of waiting.
        FS.mount(IDBFS, {}, dir);
    } catch (e) { refuse(e); d.ready = true; return; }
    FS.syncfs(true, error => {
        if (error) refuse(error);
        d.ready = true;
    });
    window.addEventListener('pagehide', () => { if (d.dirty) Module.tesselData.sync(); });
    d.sync = () => {
        if (!d.dirty || d.syncing || !d.ready) return;
        d.dirty = false;
        /* The cause as the notice tells it: 0 storage refused, 1 full, 2 any other error. */
        const failed = (why, cause) => {
            console.warn('saved data could not be written: ' + why);
            if (!d.told) { d.told = true; Module._tessel_save_failed(cause); }
        };
        if (d.refused) { failed('storage refused', 0); return; }
        d.syncing = true;
        FS.syncfs(false, error => {
            d.syncing = false;
            if (error) failed(error, error && error.name === 'QuotaExceededError' ? 1 : 2);
            else if (d.dirty) d.sync();
        });
    };
});
// clang-format on

// clang-format off
EM_JS(int, tessel_data_ready, (), { return Module.tesselData && Module.tesselData.ready ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, tessel_data_sync, (), {
    const d = Module.tesselData;
    if (!d || !d.dirty) return;
    if (d.sync) d.sync();
    else if (!d.told && d.ready) { d.dirty = false; d.told = true; Module._tessel_save_failed(0); }
});
// clang-format on

namespace web {
namespace {

// A missing parameter and an empty one look the same to the caller. The JavaScript side allocates
// the text, so it is freed here.
std::string param(const char* name) {
    char* value = tessel_page_param(name);
    if (!value) return {};
    std::string text = value;
    std::free(value);
    return text;
}

std::optional<std::uint32_t> parseSeed(const std::string& text) {
    // Ten digits are enough for 4294967295, and no ten digits can overflow 64 bits; the test after
    // the loop refuses 4294967296 and above.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

PageOptions readPageOptions() {
    PageOptions o;
    const std::string start = param("start");
    if (!start.empty()) {
        // Checked here, so a wrong name leaves o.start unset and costs only a warning.
        if (GameList::parseStart(start).built())
            o.start = start;
        else
            engine::logWarn("start=%s is not a screen of this build: the intro",
                            engine::printable(start).c_str());
    }
    const std::string seed = param("seed");
    if (!seed.empty()) {
        o.seed = parseSeed(seed);
        if (!o.seed)
            engine::logWarn("seed=%s is no number from 0 to 4294967295", engine::printable(seed).c_str());
    }
    std::string language = param("lang");
    if (language != "ko" && language != "en") {
        char* browser = tessel_browser_language();
        // Anything but ko or en falls back to the browser's first language: "ko-KR" gives ko, "fr"
        // gives en.
        language = std::string(browser).rfind("ko", 0) == 0 ? "ko" : "en";
        std::free(browser);
    }
    o.language = language;
    const std::string promo = param("promo");
    if (!promo.empty()) {
        if (KaLib::isWebAddress(promo))
            o.promotionServer = promo;
        else
            engine::logWarn("promo=%s is not an http or https address", engine::printable(promo).c_str());
    }
    o.manualFrames = param("frames") == "manual";
    return o;
}

void showNoWebGl() {
    engine::logError("this browser gives the page no WebGL: the game cannot be shown");
    tessel_show_no_webgl();
}

void markFirstFrame() { tessel_first_frame(); }

void wantText(bool wanted) { tessel_text_field(wanted ? 1 : 0); }

bool openInNewTab(const std::string& address) { return tessel_open_tab(address.c_str()) != 0; }

// To be called once, as making a directory that exists throws.
void mountSavedData(const std::string& directory) { tessel_data_mount(directory.c_str()); }

bool savedDataReady() { return tessel_data_ready() != 0; }

// May be called every step, as it returns at once when nothing has changed. A change made during a
// write stays marked, and that write's end starts the next one.
void syncSavedData() { tessel_data_sync(); }

}  // namespace web
