/*
 * Finds, reads and writes the game's files through POSIX calls. Reads resolve a relative name
 * against the asset root and refuse one that climbs out of it; writes and removals resolve it
 * against the writable directory, which is created when first needed. A save goes to a hidden
 * temporary file that is renamed over the target, and removeStaleTemporaryFiles deletes what
 * interrupted saves left. fault_ can inject an errno into reads and writes; failed_ is told of
 * failed writes directly, but of failed reads only through reportReadFailure.
 */
#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
// An empty directory stays empty instead of becoming "/", so an empty asset root leaves names
// relative to the working directory.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// XDG_DATA_HOME counts only when absolute; next comes .local/share under HOME, and /tmp when
// neither is usable.
std::string defaultWritablePath(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(xdg) + withSlash(folder);
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/" + withSlash(folder);
    return "/tmp/" + withSlash(folder);
}

// True when the relative name stays inside its root ("a/../b" is fine, "../b" is not).
bool staysInside(std::string_view name) {
    // The depth below the root after each part: "a/../../b" gives 1, 0, -1 and is refused at the
    // second "..". Empty parts and "." leave it unchanged.
    int depth = 0;
    std::size_t i = 0;
    while (i <= name.size()) {
        std::size_t j = name.find('/', i);
        if (j == std::string_view::npos) j = name.size();
        std::string_view part = name.substr(i, j - i);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return true;
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setAssetRoot(const std::string& directory) { assetRoot_ = withSlash(directory); }

void FileUtils::setWritablePath(const std::string& directory) {
    // Absolute from here on: callers write by getWritablePath() + name, which a relative
    // directory would get prefixed a second time in resolveWritable.
    std::error_code ec;
    // An empty directory stays empty, which makes getWritablePath choose the default at its next
    // call.
    fs::path absolute = directory.empty() ? fs::path(directory) : fs::absolute(directory, ec);
    writablePath_ = withSlash(ec ? directory : absolute.lexically_normal().string());
    // A failure is only logged: the path is kept, and later writes report their own errors.
    if (!createDirectories(writablePath_))
        logError("cannot create the writable directory %s", writablePath_.c_str());
}

const std::string& FileUtils::getWritablePath() {
    if (writablePath_.empty()) setWritablePath(defaultWritablePath(dataFolder_));
    return writablePath_;
}

// An absolute name is returned as it is. An empty result means an empty or refused name, which
// callers must test before opening anything.
std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return std::string(name);
    if (!staysInside(name)) {
        logError("refusing a file name outside the asset tree: %s", printable(name).c_str());
        return {};
    }
    return assetRoot_ + std::string(name);
}

// The status keeps its default for a refused name, a missing file or something that is not a
// regular file. Failed means an error while opening or reading, TooLarge that nothing was read.
FileUtils::ReadResult FileUtils::readFile(std::string_view name, std::size_t maxBytes,
                                          bool logMissing) const {
    ReadResult result;
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return result;
    auto failed = [&](int error) {
        logError("cannot read file %s: %s", path.c_str(), std::strerror(error));
        // Drops what was read so far, so a failed read never passes for a short file.
        result.bytes.clear();
        result.status = ReadStatus::Failed;
        result.error = error;
        return std::move(result);
    };
    // Non-blocking open: a FIFO under the name must not stop the caller before fstat sees it.
    if (const int injected = fault_ ? fault_(path, Failure::Read) : 0) return failed(injected);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // These two errors mean there is no such file. Others, such as a denied permission, are
        // real failures, so the caller can tell a missing file from an unreadable one.
        if (errno != ENOENT && errno != ENOTDIR) return failed(errno);
        if (logMissing) logError("cannot open file %s", path.c_str());
        return result;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file examined is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logError("cannot open file %s: not a regular file", path.c_str());
        ::close(fd);
        return result;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Checked before the buffer is allocated; a file of exactly maxBytes is accepted.
    if (size > maxBytes) {
        logError("refusing file %s: %llu bytes, more than the %zu it may have", path.c_str(),
                 static_cast<unsigned long long>(size), maxBytes);
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The size is fixed here: bytes appended during the read are not picked up.
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        // Asked again before each read, so a failure can also be injected partway through a file.
        int injected = fault_ ? fault_(path, Failure::Read) : 0;
        const ssize_t n = injected ? -1 : ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        // A real interruption by a signal is retried; an injected one counts as a failure.
        if (n < 0 && !injected && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close, which may overwrite errno.
            if (!injected) injected = errno;
            ::close(fd);
            return failed(injected);
        }
        if (n == 0) {  // shrank while being read: what is there
            result.bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    result.status = ReadStatus::Read;
    return result;
}

// Empty for a failure as well as for an empty file; readFile tells them apart.
std::vector<std::uint8_t> FileUtils::getFileData(std::string_view name, std::size_t maxBytes) const {
    return readFile(name, maxBytes).bytes;
}

void FileUtils::reportReadFailure(const std::string& path, int error) const {
    if (failed_) failed_(path, Failure::Read, error);
}

std::string FileUtils::getStringFromFile(std::string_view name, std::size_t maxBytes) const {
    auto d = getFileData(name, maxBytes);
    return std::string(d.begin(), d.end());
}

bool FileUtils::isFileExist(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Also false when the file is missing or its name refused. *size is set only when the result is
// true.
bool FileUtils::isLargerThan(std::string_view name, std::size_t maxBytes, std::uint64_t* size) const {
    std::string path = fullPathForFilename(name);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) <= maxBytes)
        return false;
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

std::string FileUtils::resolveWritable(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return getWritablePath() + path;
}

// Until the rename the target keeps its old content, so a failure or crash earlier never leaves it
// half written. On failure the temporary file is unlinked and failed_ gets the errno.
bool FileUtils::writeFileAtomically(const std::string& pathIn, const void* data, std::size_t size) {
    std::string path = resolveWritable(pathIn);
    fs::path p(path);
    std::string dir = p.parent_path().string();
    if (dir.empty()) dir = ".";
    std::string tmpl = temporaryTemplateFor(path);
    // mkstemp writes the name it chose into its argument, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        logError("cannot create a temporary file for %s: %s", path.c_str(), std::strerror(error));
        if (failed_) failed_(path, Failure::Write, error);
        return false;
    }
    auto fail = [&](const char* what) {
        // Must be read first, since logging and unlink can change it; callers must therefore
        // arrive with errno still set by the failing call.
        const int error = errno;
        logError("cannot write %s (%s): %s", path.c_str(), what, std::strerror(error));
        ::unlink(name.data());
        if (failed_) failed_(path, Failure::Write, error);
        return false;
    };
    const char* bytes = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const int injected = fault_ ? fault_(path, Failure::Write) : 0;
        if (injected) errno = injected;
        ssize_t n = injected ? -1 : ::write(fd, bytes, left);
        if (n < 0) {
            if (errno == EINTR && !injected) continue;
            // close may change errno, which fail() reads, so it is put back afterwards.
            const int error = errno;
            ::close(fd);
            errno = error;
            return fail("write");
        }
        // A write may take only part of the data; the loop goes on with the rest.
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    // The content has to reach the disk before the rename, or a crash could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync");
    }
    // Some file systems report a write error only at close.
    if (::close(fd) != 0) return fail("close");
    if (::rename(name.data(), path.c_str()) != 0) return fail("rename");
    // Syncing the directory makes the rename itself durable. Its result is ignored because the new
    // file is already in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// "/d/save.dat" gives "/d/.save.dat.XXXXXX". The temporary sits beside its target because rename
// cannot cross file systems. isOwnTemporary takes this form apart, so the two must change
// together.
std::string FileUtils::temporaryTemplateFor(const std::string& path) {
    fs::path p(path);
    std::string dir = p.parent_path().string();
    if (dir.empty()) dir = ".";
    return dir + "/." + p.filename().string() + ".XXXXXX";
}

namespace {

// The N of "<base>-<N>" for a name that starts with `base` + "-" and continues with digits only.
long copyNumber(const std::string& name, const std::string& base) {
    // With base "a.bad", "a.bad-12" gives 12, while "a.bad-" and "a.bad-1x" give -1.
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '-')
        return -1;
    long n = 0;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
        // The limit is tested before multiplying, so n reaches 1000000009 at most, which fits a
        // 32-bit long.
        if (name[i] < '0' || name[i] > '9' || n > 100000000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// mkstemp's replacement alphabet.
bool isTemporarySuffix(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Renames the file to the next numbered copy and prunes old ones. With copies 3, 4 and 5 and keep
// = 3, the new copy is 6 and those up to 6 - 3 = 3 go, leaving 4, 5 and 6. Returns the new path,
// or "" on failure, when no old copy is deleted.
std::string FileUtils::setAside(const std::string& path, const std::string& tag, int keep,
                                std::string* error) {
    fs::path p(path);
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string base = p.filename().string() + tag;
    std::error_code ec;
    std::vector<long> numbers;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const long n = copyNumber(entry.path().filename().string(), base);
        if (n >= 0) numbers.push_back(n);
    }
    long next = 1;
    // One past the highest number, not the first gap, so that higher always means newer.
    for (long n : numbers) next = std::max(next, n + 1);
    const std::string target = (dir / (base + "-" + std::to_string(next))).string();
    fs::rename(path, target, ec);
    if (ec) {
        if (error) *error = ec.message();
        return "";
    }
    // The list was gathered before the rename, so the new copy is never pruned, whatever `keep`
    // is. Failed removals are ignored.
    for (long n : numbers)
        if (n <= next - keep) fs::remove(dir / (base + "-" + std::to_string(n)), ec);
    return target;
}

namespace {

// Whether `name` is the temporary file writeFileAtomically makes for one of `ownFiles`.
bool isOwnTemporary(const std::string& name, const std::vector<std::string>& ownFiles) {
    // ".<file>.XXXXXX": a leading dot, the file's name, a dot and six characters.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.' ||
        !isTemporarySuffix(std::string_view(name).substr(name.size() - 6)))
        return false;
    // Cuts the dot in front and the seven characters behind: ".a.dat.Ab12Cd" has 13, so 5 are
    // taken from index 1, "a.dat".
    const std::string_view file = std::string_view(name).substr(1, name.size() - 8);
    for (const std::string& own : ownFiles) {
        // A trailing '*' stands for at least one more character: "slot*" matches "slot1" but not
        // "slot".
        if (!own.empty() && own.back() == '*') {
            const std::string_view prefix = std::string_view(own).substr(0, own.size() - 1);
            if (file.size() > prefix.size() && file.starts_with(prefix)) return true;
        } else if (file == own) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns how many files were deleted; a directory that cannot be opened gives 0.
int FileUtils::removeStaleTemporaryFiles(const std::string& directory,
                                         const std::vector<std::string>& ownFiles, double minAgeSeconds) {
    std::error_code ec;
    int removed = 0;
    // File times are real time; so is this, whatever drives the engine clock.
    timespec nowSpec{};
    ::clock_gettime(CLOCK_REALTIME, &nowSpec);
    const double now = double(nowSpec.tv_sec) + nowSpec.tv_nsec / 1e9;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        if (!isOwnTemporary(entry.path().filename().string(), ownFiles)) continue;
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const double changed = double(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
        // A recent file may belong to a save still in progress.
        if (now - changed < minAgeSeconds) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        logInfo("removed %d temporary file(s) of interrupted saves in %s", removed, directory.c_str());
    return removed;
}

// False also when there was nothing to remove.
bool FileUtils::removeFile(const std::string& path) {
    std::string full = resolveWritable(path);
    return ::unlink(full.c_str()) == 0;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a directory that already exists, so the answer comes
    // from checking the result instead.
    return fs::is_directory(path, ec);
}

void FileUtils::reset() {
    assetRoot_.clear();
    // Empty makes the next getWritablePath work out the default again.
    writablePath_.clear();
    failed_ = {};
    fault_ = {};
}

}  // namespace engine
