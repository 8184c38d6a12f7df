#include "PromotionFetch.h"

#include "CurlLibrary.h"
#include "KaUtil.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>

namespace {

// What a write call-back appends to, with its cap.
struct Sink {
    std::string* data;
    std::size_t cap;
};

// Appends one chunk; returning anything but the chunk's size makes libcurl fail the transfer
// (CURLE_WRITE_ERROR). Used for the body and for the headers.
size_t appendCapped(char* bytes, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (n > sink->cap || sink->data->size() > sink->cap - n) return 0;
    try {
        sink->data->append(bytes, n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return n;
}

// The shared record of the request thread, guarded by the response mutex.
struct ResponseSlot {
    std::uint64_t generation = 0;  // of the request the slot waits for
    bool ready = false;            // the response-ready flag
    PromotionFetch::Result result;
};
ResponseSlot& responseSlot() {
    static auto* slot = new ResponseSlot;  // never destroyed: a detached worker may still write it
    return *slot;
}

std::atomic<int> gWorkersRunning{0};

// Counts one worker from its start to its very end.
struct WorkerCount {
    WorkerCount() { ++gWorkersRunning; }
    WorkerCount(const WorkerCount&) = delete;
    ~WorkerCount() { --gWorkersRunning; }
};

// Generation of the newest download; changed under the download mutex, read by transfers (which
// stop once theirs is stale) without it.
std::atomic<std::uint64_t>& downloadGeneration() {
    static auto* generation = new std::atomic<std::uint64_t>(0);
    return *generation;
}

// libcurl's progress call-back, at least once a second even while nothing arrives: a transfer
// whose download was abandoned stops (CURLE_ABORTED_BY_CALLBACK).
int stopWhenAbandoned(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* generation = static_cast<const std::uint64_t*>(user);
    return generation && *generation != downloadGeneration().load() ? 1 : 0;
}

// Moves `temp` to `path` unless a file is there: a name the game did not download is never
// replaced. Linux's rename without replacement, or a hard link where the file system lacks it.
bool renameWithoutReplacing(const std::string& temp, const std::string& path) {
#ifdef __EMSCRIPTEN__
    // A page has one thread and writes its data folder alone: nothing can appear between the
    // look and the move (its file system has neither renameat2 nor hard links).
    if (::access(path.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(temp.c_str(), path.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(temp.c_str(), path.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
#endif
}

// Writes `bytes` to a temporary file next to `path` and moves it into place, unless a file is
// there by then or the download `generation` was abandoned meanwhile: a crash or a failed write
// leaves no file or an earlier one, never part of one. Plain POSIX, not FileUtils: this runs on
// the download thread.
bool writeWhole(const std::string& path, const std::string& bytes, std::uint64_t generation) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    // Named as FileUtils names its temporary files, so that the sweep at start-up finds it.
    std::string temp = engine::FileUtils::temporaryTemplateFor(path);
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        engine::logError("cannot create a file in %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        // Under the download mutex: once abandonDownload has returned, nothing lands.
        std::lock_guard<std::mutex> lock(PromotionFetch::downloadMutex());
        if (generation != downloadGeneration().load()) {
            engine::logInfo("banner download abandoned: %s not written", path.c_str());
            ::unlink(temp.c_str());
            return false;
        }
        ok = renameWithoutReplacing(temp, path);
    }
    if (!ok) {
        engine::logError("cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

PromotionFetch::Options& PromotionFetch::options() {
    static Options opts;
    return opts;
}

void PromotionFetch::globalInit() { CurlLibrary::get(); }

std::mutex& PromotionFetch::responseMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::mutex& PromotionFetch::downloadMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::string PromotionFetch::requestAddress(const std::string& baseAddress, const std::string& languageCode) {
    return KaUtil::string_format("%s/?title=tessel&platform=%s&lang=%s", baseAddress.c_str(), "android",
                                 languageCode.c_str());
}

std::optional<PromotionFetch::Answer> PromotionFetch::parseAnswer(const std::string& body) {
    const std::vector<std::string> fields = KaUtil::split(body, '|');
    if (fields.size() != 2) return std::nullopt;
    // Text bodies often end in a newline; a link that keeps it is refused when tapped.
    auto trimmed = [](const std::string& field) {
        const char* blank = " \t\r\n\v\f";
        const size_t first = field.find_first_not_of(blank);
        if (first == std::string::npos) return std::string();
        return field.substr(first, field.find_last_not_of(blank) - first + 1);
    };
    return Answer{trimmed(fields[0]), trimmed(fields[1])};
}

std::string PromotionFetch::bannerFileName(const std::string& imageUrl) {
    const size_t slash = imageUrl.rfind('/');
    const std::string name = slash == std::string::npos ? imageUrl : imageUrl.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxServerNameBytes) return "";
    std::string safe = kBannerPrefix;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        safe += plain ? char(c) : '_';
    }
    return safe;
}

PromotionFetch::Result PromotionFetch::get(const std::string& url, const Transfer& how, const Options& opts) {
    Result result;
    const CurlLibrary* lib = CurlLibrary::get();
    if (!lib) {
        result.error = "libcurl is not available";
        return result;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Sink body{&result.body, opts.maxBytes};
    Sink headers{&result.headers, opts.maxHeaderBytes};
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    bool accepted = true;
    auto set = [&](CURLoption option, auto value) {
        if (lib->easy_setopt(curl, option, value) != CURLE_OK) accepted = false;
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, opts.timeoutMs);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_WRITEFUNCTION, &appendCapped);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
    if (how.keepHeaders) {
        set(CURLOPT_HEADERFUNCTION, &appendCapped);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&headers));
    }
    if (how.followRedirects) {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, opts.maxRedirects);
    }
    if (how.userAgent) set(CURLOPT_USERAGENT, how.userAgent);
    if (how.generation) {
        set(CURLOPT_XFERINFOFUNCTION, &stopWhenAbandoned);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(const_cast<std::uint64_t*>(how.generation)));
        set(CURLOPT_NOPROGRESS, 0L);
    }

    if (!accepted) {
        result.error = "a transfer option was refused";
    } else {
        const CURLcode rc = lib->easy_perform(curl);
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (rc != CURLE_OK) {
            result.error = errorBuffer[0] ? errorBuffer : lib->easy_strerror(rc);
        } else {
            result.succeeded = result.status == 200;
        }
    }
    lib->easy_cleanup(curl);
    return result;
}

bool PromotionFetch::downloadToFile(const std::string& url, const std::string& path, const BodyCheck& check,
                                    const Options& opts) {
    return downloadToFile(url, path, check, opts, downloadGeneration().load());
}

bool PromotionFetch::downloadToFile(const std::string& url, const std::string& path, const BodyCheck& check,
                                    const Options& opts, std::uint64_t generation) {
    return keepDownload(get(url, Transfer{false, false, "libcurl-agent/1.0", &generation}, opts), path, check,
                        generation);
}

bool PromotionFetch::keepDownload(const Result& r, const std::string& path, const BodyCheck& check,
                                  std::uint64_t generation) {
    if (!r.succeeded) {
        engine::logInfo("banner download failed (status %ld): %s", r.status,
                        engine::printable(r.error).c_str());
        return false;
    }
    std::string why = "empty";
    if (r.body.empty() || (check && !check(r.body, &why))) {
        engine::logInfo("banner download refused (%zu bytes): %s", r.body.size(),
                        engine::printable(why).c_str());
        return false;
    }
    return writeWhole(path, r.body, generation);
}

PromotionFetch::AsyncTransport& PromotionFetch::asyncTransport() {
    static auto* transport = new AsyncTransport;
    return *transport;
}

void PromotionFetch::setAsyncTransport(AsyncTransport transport) { asyncTransport() = std::move(transport); }

namespace {

// Hands a finished request to the slot unless a newer request superseded it.
void deliverResponse(std::uint64_t generation, PromotionFetch::Result r) {
    std::lock_guard<std::mutex> lock(PromotionFetch::responseMutex());
    ResponseSlot& slot = responseSlot();
    if (slot.generation != generation) return;
    slot.result = std::move(r);
    slot.ready = true;
}

}  // namespace

void PromotionFetch::startRequest(const std::string& url) {
    std::uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(responseMutex());
        ResponseSlot& slot = responseSlot();
        generation = ++slot.generation;
        slot.ready = false;
        slot.result = Result{};
    }
    if (asyncTransport()) {
        asyncTransport()(url, Transfer{true, true, nullptr}, options(),
                         [generation](Result r) { deliverResponse(generation, std::move(r)); });
        return;
    }
    globalInit();  // here, on the GL thread, before the worker
    std::thread([url, generation, opts = options(), count = std::make_shared<WorkerCount>()] {
        deliverResponse(generation, get(url, Transfer{true, true, nullptr}, opts));
    }).detach();
}

bool PromotionFetch::takeResponse(Result& out) {
    std::lock_guard<std::mutex> lock(responseMutex());
    ResponseSlot& slot = responseSlot();
    if (!slot.ready) return false;
    out = std::move(slot.result);
    slot.result = Result{};
    slot.ready = false;
    return true;
}

void PromotionFetch::startDownload(const std::string& imageUrl, const std::string& imagePath,
                                   bool& isDownloaded, BodyCheck check) {
    std::uint64_t generation;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(downloadMutex());
        generation = ++downloadGeneration();
        isDownloaded = false;
        path = imagePath;
    }
    if (asyncTransport()) {
        // An abandoned download's answer is dropped whole: no file, the flag left alone.
        asyncTransport()(imageUrl, Transfer{false, false, "libcurl-agent/1.0"}, options(),
                         [path, &isDownloaded, check = std::move(check), generation](Result r) {
                             if (downloadGeneration().load() != generation) return;
                             keepDownload(r, path, check, generation);
                             std::lock_guard<std::mutex> lock(downloadMutex());
                             if (downloadGeneration() == generation) isDownloaded = true;
                         });
        return;
    }
    globalInit();  // here, on the GL thread, before the worker
    std::thread([url = imageUrl, path = std::move(path), &isDownloaded, check = std::move(check), generation,
                 opts = options(), count = std::make_shared<WorkerCount>()] {
        downloadToFile(url, path, check, opts, generation);
        engine::Texture::releaseThreadData();  // the image check ran on this thread
        engine::logInfo("end download");
        std::lock_guard<std::mutex> lock(downloadMutex());
        if (downloadGeneration() == generation) isDownloaded = true;
    }).detach();
}

void PromotionFetch::abandonDownload() {
    std::lock_guard<std::mutex> lock(downloadMutex());
    ++downloadGeneration();
}

int PromotionFetch::workersRunning() { return gWorkersRunning.load(); }

bool PromotionFetch::downloadFinished(const bool& isDownloaded) {
    std::lock_guard<std::mutex> lock(downloadMutex());
    return isDownloaded;
}
