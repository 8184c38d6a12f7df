#pragma once
// The network half of the intro's cross-promotion step: the request address, the answer's two
// fields, the banner's file name, the libcurl transfers and the two worker threads (the promotion
// request and the banner download) with the records they share with the GL thread.
//
// Threads. startRequest and startDownload each start one detached thread and return at once; the
// GL thread polls takeResponse / downloadFinished. A worker touches only its own copies of the
// inputs and, under its mutex, its shared record: the request thread the response slot (response
// mutex), the download thread the caller's `isDownloaded` flag (download mutex). No engine object
// (reference counts, the autorelease pool, the scene graph) is touched off the GL thread. A
// worker that outlives its caller (a newer start superseded it) finds its generation stale and
// drops its result, so the shared records never mix two runs. The records and mutexes live for
// the whole process, so a worker never outlives what it touches.
//
// Transfers accept http and https only (redirects too), keep TLS verification on, stop at
// options().maxBytes of body, and succeed only with CURLE_OK and status 200.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class PromotionFetch {
public:
    // The transfer settings (tests shorten the time-out). GL thread only: a worker gets a copy
    // taken when it is started.
    struct Options {
        long timeoutMs = 15000;                  // overall time-out of one transfer
        std::size_t maxBytes = 4 * 1024 * 1024;  // body cap; more fails the transfer
        std::size_t maxHeaderBytes = 64 * 1024;  // header cap of the promotion request
        long maxRedirects = 5;                   // the promotion request follows redirects
    };
    static Options& options();

    // Opens libcurl and runs its global initialisation, once per process (CurlLibrary). Not
    // thread-safe by libcurl's own rule: startRequest and startDownload call it on the GL thread
    // before their worker starts, so a run that never fetches never loads the network libraries.
    // Later calls do nothing.
    static void globalInit();

    // "%s/?title=tessel&platform=android&lang=%s" with the base address and the language code.
    static std::string requestAddress(const std::string& baseAddress, const std::string& languageCode);

    // The server's answer: exactly two fields separated by '|' (image address, link), each with
    // the white space around it dropped. Any other number of fields means there is nothing to
    // promote.
    struct Answer {
        std::string imageUrl;
        std::string linkUrl;
    };
    static std::optional<Answer> parseAnswer(const std::string& body);

    // The banner's file name, one only the game makes: kBannerPrefix and a safe form of the part
    // of `imageUrl` after its last '/' (all of it without one), every byte but ASCII letters,
    // digits, '.', '-' and '_' replaced by '_'. No file the game keeps begins so, whatever the
    // server names ("gameservice.plist" becomes "promo_gameservice.plist"). "" when the server's
    // name is empty, "." or "..", or longer than kMaxServerNameBytes.
    static constexpr const char* kBannerPrefix = "promo_";
    static constexpr std::size_t kMaxServerNameBytes = 200;
    static std::string bannerFileName(const std::string& imageUrl);

    // One GET. `succeeded` is true only when every option was accepted, the transfer ended with
    // CURLE_OK and the status is 200.
    struct Result {
        bool succeeded = false;
        long status = 0;
        std::string body;
        std::string headers;
        std::string error;  // libcurl's message when the transfer failed
    };
    struct Transfer {
        bool followRedirects = false;
        bool keepHeaders = false;
        const char* userAgent = nullptr;
        // A download's generation: the transfer stops once abandonDownload makes it stale.
        const std::uint64_t* generation = nullptr;
    };
    static Result get(const std::string& url, const Transfer& how) { return get(url, how, options()); }
    static Result get(const std::string& url, const Transfer& how, const Options& opts);

    // Accepts the downloaded bytes as a banner (the intro passes an image decoder check). Called
    // on the download thread.
    // False, with the reason in `why`, refuses the bytes.
    using BodyCheck = std::function<bool(const std::string& body, std::string* why)>;

    // Downloads `url` and keeps it at `path` only when the transfer succeeded, the body is not
    // empty and `check` accepts it: the bytes go to a temporary file in the same directory that is
    // then moved to `path`, so a failed or partial transfer never stands as the banner. The move
    // never replaces a file: one that appeared at `path` meanwhile (the game downloads only to a
    // name that was free) stays. Nothing is kept once the download was abandoned. True when the
    // file was written.
    static bool downloadToFile(const std::string& url, const std::string& path, const BodyCheck& check) {
        return downloadToFile(url, path, check, options());
    }
    static bool downloadToFile(const std::string& url, const std::string& path, const BodyCheck& check,
                               const Options& opts);
    static bool downloadToFile(const std::string& url, const std::string& path, const BodyCheck& check,
                               const Options& opts, std::uint64_t generation);
    // The second half of downloadToFile: keeps a finished transfer's body at `path` on the same
    // conditions (nothing once `generation` was abandoned). True when the file was written.
    static bool keepDownload(const Result& result, const std::string& path, const BodyCheck& check,
                             std::uint64_t generation);

    // A host whose platform has its own asynchronous HTTP client (the browser's fetch) installs
    // it here: startRequest and startDownload then start no thread and open no libcurl, but hand
    // the GET to `transport`, which calls `done` once, later, on the GL thread, with a Result of
    // the same meaning (succeeded only for status 200 within the options' caps). Empty (the
    // default): libcurl on worker threads.
    using AsyncTransport = std::function<void(const std::string& url, const Transfer& how,
                                              const Options& opts, std::function<void(Result)> done)>;
    static void setAsyncTransport(AsyncTransport transport);

    // Request thread. Clears the response slot and starts a detached thread that GETs `url`
    // (following redirects, headers kept).
    static void startRequest(const std::string& url);
    // GL thread, every frame: false while the request runs; once it has ended, moves its result
    // into `out`, empties the slot and returns true (once per request).
    static bool takeResponse(Result& out);

    // Download thread. Copies `imagePath` and clears `isDownloaded` under the download mutex, then
    // starts a detached thread that runs downloadToFile and sets `isDownloaded` under the download
    // mutex, whether or not a file was kept. `isDownloaded` must live for the whole process (it
    // belongs to GameStatus's PromotionInfo).
    static void startDownload(const std::string& imageUrl, const std::string& imagePath, bool& isDownloaded,
                              BodyCheck check);
    // GL thread, every 0.1 s: `isDownloaded` read under the download mutex.
    static bool downloadFinished(const bool& isDownloaded);
    // GL thread: the running download is given up (the intro's deadline passed). Its transfer
    // stops within about a second and, once this returns, it writes no file and leaves
    // `isDownloaded` alone.
    static void abandonDownload();

    // Worker threads started and not yet ended (diagnostics; tests wait for 0).
    static int workersRunning();

    // The two mutexes (process-wide, never destroyed).
    static std::mutex& responseMutex();
    static std::mutex& downloadMutex();

private:
    static AsyncTransport& asyncTransport();
};
