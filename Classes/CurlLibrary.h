#pragma once
// libcurl, opened when the promotion fetch first needs it rather than when the program starts: it
// brings the TLS, HTTP/2, SSH, Kerberos and LDAP libraries, whose loading and relocation would
// otherwise delay the first frame of every run, most of which never go online.
#include <curl/curl.h>

struct CurlLibrary {
    // Opens libcurl and runs its global initialisation, both once per process; later calls return
    // the same table. Null (logged once) when libcurl cannot be opened. libcurl's global set-up is
    // not thread-safe: the first call belongs on the main thread, before any worker starts.
    static const CurlLibrary* get();
    // True once get() has opened the library (diagnostics).
    static bool isOpen();

    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* curl);
    const char* (*easy_strerror)(CURLcode code);
};
