#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultWritablePath(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(xdg) + withSlash(folder);
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/" + withSlash(folder);
    return "/tmp/" + withSlash(folder);
}

// True when the relative name stays inside its root ("a/../b" is fine, "../b" is not).
bool staysInside(std::string_view name) {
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
    fs::path absolute = directory.empty() ? fs::path(directory) : fs::absolute(directory, ec);
    writablePath_ = withSlash(ec ? directory : absolute.lexically_normal().string());
    if (!createDirectories(writablePath_))
        logError("cannot create the writable directory %s", writablePath_.c_str());
}

const std::string& FileUtils::getWritablePath() {
    if (writablePath_.empty()) setWritablePath(defaultWritablePath(dataFolder_));
    return writablePath_;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return std::string(name);
    if (!staysInside(name)) {
        logError("refusing a file name outside the asset tree: %.*s", int(name.size()), name.data());
        return {};
    }
    return assetRoot_ + std::string(name);
}

std::vector<std::uint8_t> FileUtils::getFileData(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    std::vector<std::uint8_t> data;
    if (path.empty()) return data;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        logError("cannot open file %s", path.c_str());
        return data;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("cannot open file %s", path.c_str());
        return data;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        logError("cannot read file %s", path.c_str());
        return data;
    }
    data.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) {
        logError("cannot read file %s", path.c_str());
        data.clear();
    }
    return data;
}

std::string FileUtils::getStringFromFile(std::string_view name) const {
    auto d = getFileData(name);
    return std::string(d.begin(), d.end());
}

bool FileUtils::isFileExist(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::resolveWritable(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return getWritablePath() + path;
}

bool FileUtils::writeFileAtomically(const std::string& pathIn, const void* data, std::size_t size) {
    std::string path = resolveWritable(pathIn);
    fs::path p(path);
    std::string dir = p.parent_path().string();
    if (dir.empty()) dir = ".";
    std::string tmpl = dir + "/." + p.filename().string() + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        logError("cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* what) {
        logError("cannot write %s (%s): %s", path.c_str(), what, std::strerror(errno));
        ::unlink(name.data());
        return false;
    };
    const char* bytes = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, bytes, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("write");
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(name.data(), path.c_str()) != 0) return fail("rename");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::string full = resolveWritable(path);
    return ::unlink(full.c_str()) == 0;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

void FileUtils::reset() {
    assetRoot_.clear();
    writablePath_.clear();
}

}  // namespace engine
