#pragma once
// Where files are: the read-only asset root, the writable directory, and safe whole-file writes.
// Failures never throw: reads give empty results and a log line, writes return false.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // The asset tree ("Images/...", "Sound/..." live under it). Stored with a trailing '/'.
    void setAssetRoot(const std::string& directory);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // The directory for saved records and settings; created (with parents) when set or first
    // asked for. Default: $XDG_DATA_HOME/<data folder>/ or ~/.local/share/<data folder>/ (/tmp/...
    // without a home). Trailing '/'.
    void setWritablePath(const std::string& directory);
    // The application's folder name in those defaults ("app" until the host or game sets it at
    // start-up; reset() keeps it). Changing it does not move a directory already chosen.
    void setDataFolderName(const std::string& name) { dataFolder_ = name; }
    const std::string& getDataFolderName() const { return dataFolder_; }
    const std::string& getWritablePath();

    // An absolute name is returned unchanged. A relative name resolves under the asset root;
    // a relative name that would climb out of it ("../x", "a/../../x") gives "" and a log line.
    std::string fullPathForFilename(std::string_view name) const;

    // The whole file (name resolved as above). Empty, with a log line, when it cannot be read.
    std::vector<std::uint8_t> getFileData(std::string_view name) const;
    std::string getStringFromFile(std::string_view name) const;
    bool isFileExist(std::string_view name) const;

    // Writes `bytes` to `path` (absolute, or relative to the writable directory) so that a crash
    // leaves either the old or the new file: temporary file in the same directory, write, fsync,
    // close, rename over the old file, fsync the directory. False (and a log line) on any failure;
    // the old file is then untouched.
    bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);
    bool writeFileAtomically(const std::string& path, std::string_view text) {
        return writeFileAtomically(path, text.data(), text.size());
    }
    bool removeFile(const std::string& path);
    // Creates the directory and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

    // Back to defaults (tests).
    void reset();

private:
    std::string resolveWritable(const std::string& path);
    std::string assetRoot_;
    std::string writablePath_;
    std::string dataFolder_ = "app";
};

}  // namespace engine
