/*
 * Carries PromotionFetch requests over the browser's fetch. The C++ side files each callback under
 * a number and passes only that number to JavaScript, which reads the body in pieces and reports
 * back once through tessel_fetch_done. That function looks the callback up, builds the result and
 * hands it over. Failures take the same way back, with status 0 and an error text.
 */
#include "BrowserFetch.h"

#include <emscripten.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "PromotionFetch.h"

// clang-format off
// Starts one GET; Module._tessel_fetch_done(id, status, body, size, headers, error) follows.
EM_JS(void, tessel_fetch_start, (int id, const char* urlPtr, int timeoutMs, double maxBytes, int keepHeaders), {
    const url = UTF8ToString(urlPtr);
    const crlf = String.fromCharCode(13, 10);
    const finish = (status, bytes, headers, error) => {
        const body = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, body);
        const headerText = stringToNewUTF8(headers);
        const errorText = stringToNewUTF8(error);
        Module._tessel_fetch_done(id, status, body, bytes.length, headerText, errorText);
        _free(body);
        _free(headerText);
        _free(errorText);
    };
    let parsed;
    try { parsed = new URL(url); } catch (e) { finish(0, new Uint8Array(0), "", "not an address"); return; }
    if (parsed.protocol !== "http:" && parsed.protocol !== "https:") {
        // This finish, like the one for an unreadable address, runs before tessel_fetch_start
        // returns, so the callback must already be filed by then.
        finish(0, new Uint8Array(0), "", "only http and https addresses are fetched");
        return;
    }
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(parsed.href, {redirect: "follow", credentials: "omit", cache: "no-store", signal: abort.signal})
        .then(async response => {
            let headers = "";
            if (keepHeaders) {
                headers = "HTTP " + response.status + crlf;
                response.headers.forEach((value, name) => { headers += name + ": " + value + crlf; });
            }
            const reader = response.body.getReader();
            const chunks = [];
            let size = 0;
            for (;;) {
                // The timer is cleared only after the last piece, so the timeout covers the body
                // as well as the response headers.
                const part = await reader.read();
                if (part.done) break;
                size += part.value.length;
                // Checked piece by piece, so an oversized body is dropped early; a body of exactly
                // maxBytes passes.
                if (size > maxBytes) {
                    abort.abort();
                    // The signal is aborted here just as on a timeout, and the catch below tells
                    // the two apart by the word "larger" in this message. Keep the two in step.
                    throw new Error("the body is larger than " + maxBytes + " bytes");
                }
                chunks.push(part.value);
            }
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const c of chunks) { bytes.set(c, at); at += c.length; }
            clearTimeout(timer);
            finish(response.status, bytes, headers, "");
        })
        .catch(error => {
            clearTimeout(timer);
            finish(0, new Uint8Array(0), "", abort.signal.aborted && !String(error).includes("larger")
                ? "timed out after " + timeoutMs + " ms" : String(error && error.message || error));
        });
});
// clang-format on

namespace web {
namespace {

std::map<int, std::function<void(PromotionFetch::Result)>>& pending() {
    static std::map<int, std::function<void(PromotionFetch::Result)>> calls;
    return calls;
}

}  // namespace

void installBrowserFetch() {
    PromotionFetch::setAsyncTransport([](const std::string& url, const PromotionFetch::Transfer& how,
                                         const PromotionFetch::Options& opts,
                                         std::function<void(PromotionFetch::Result)> done) {
        static int nextId = 1;
        const int id = nextId++;
        // Filed before the start call, since a refused address calls tessel_fetch_done at once and
        // an unknown id is ignored there.
        pending()[id] = std::move(done);
        tessel_fetch_start(id, url.c_str(), static_cast<int>(opts.timeoutMs),
                           static_cast<double>(opts.maxBytes), how.keepHeaders ? 1 : 0);
    });
}

}  // namespace web

// Called only from JavaScript, so KEEPALIVE stops the linker from dropping it and extern "C" keeps
// the name the script uses. The pointers are freed when it returns, so everything needed is
// copied.
extern "C" EMSCRIPTEN_KEEPALIVE void tessel_fetch_done(int id, int status, const char* body, int size,
                                                       const char* headers, const char* error) {
    auto it = web::pending().find(id);
    if (it == web::pending().end()) return;
    // Moved out and erased before the call, so the callback runs once and may start another fetch
    // without disturbing this entry.
    auto done = std::move(it->second);
    web::pending().erase(it);
    PromotionFetch::Result r;
    r.status = status;
    // The explicit size keeps zero bytes inside the body.
    r.body.assign(body, static_cast<std::size_t>(size));
    r.headers = headers;
    r.error = error;
    // Any status but 200 fails, even 204, which gets the error "status 204"; its body and headers
    // are still passed on.
    r.succeeded = r.error.empty() && status == 200;
    if (!r.succeeded && r.error.empty()) r.error = "status " + std::to_string(status);
    done(std::move(r));
}
