/*
 * Loads libcurl at run time and fills a table of its functions. The first get() runs open(), which
 * opens the library, resolves each function, runs the global set-up and then sets the flag behind
 * isOpen(). A failure is kept too: later calls return null without trying again.
 */
#include "CurlLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// Kept apart from the table so that isOpen() can answer without causing the library to load.
std::atomic<bool> gOpen{false};

template <typename F>
bool resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) engine::logError("libcurl has no %s", name);
    return out != nullptr;
}

const CurlLibrary* open() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        engine::logError("cannot open libcurl: %s", dlerror());
        return nullptr;
    }
    static CurlLibrary lib;
    // The && chain stops at the first function not found, so only that one is logged.
    const bool complete = resolve(handle, "curl_global_init", lib.global_init) &&
                          resolve(handle, "curl_easy_init", lib.easy_init) &&
                          resolve(handle, "curl_easy_setopt", lib.easy_setopt) &&
                          resolve(handle, "curl_easy_perform", lib.easy_perform) &&
                          resolve(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                          resolve(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                          resolve(handle, "curl_easy_strerror", lib.easy_strerror);
    if (!complete) return nullptr;  // the handle stays open: a half-resolved table is never used
    const CURLcode rc = lib.global_init(CURL_GLOBAL_ALL);
    if (rc != CURLE_OK) engine::logError("curl_global_init failed: %s", lib.easy_strerror(rc));
    gOpen = true;
    return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static const CurlLibrary* lib = open();  // once, and thread-safe, by the language's rule
    return lib;
}

bool CurlLibrary::isOpen() { return gOpen; }
