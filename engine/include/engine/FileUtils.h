#pragma once
// Where files are: the read-only asset root, the writable directory, and safe whole-file writes.
// Failures never throw: reads give empty results and a log line, writes return false.
#include <cstdint>
#include <functional>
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

    // Every file the engine and the game read is read here, through one check: a regular file
    // (a FIFO or a device would block or never end) of at most `maxBytes`. Images, sounds and
    // fonts may be large; records, settings, stage files and strings are data files of a few
    // kilobytes, and one of megabytes is damaged or hostile.
    static constexpr std::size_t kMaxAssetFileBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMaxDataFileBytes = std::size_t(4) << 20;

    // The whole file (name resolved as above). Empty, with one log line, when it cannot be read
    // or fails the check.
    std::vector<std::uint8_t> getFileData(std::string_view name,
                                          std::size_t maxBytes = kMaxAssetFileBytes) const;
    // The same read, telling how it ended: what a saved store needs to tell a damaged file (set it
    // aside) from a disk that failed for a moment (keep the file, never write over it).
    enum class ReadStatus {
        Read,      // `bytes` holds the whole file
        Missing,   // nothing under the name, or not a regular file
        TooLarge,  // a regular file over `maxBytes`: never read
        Failed,    // the system could not open or read it (I/O error, too many open files,
                   // no permission); `error` holds errno. The file itself may be fine.
    };
    struct ReadResult {
        std::vector<std::uint8_t> bytes;
        ReadStatus status = ReadStatus::Missing;
        int error = 0;
    };
    // `logMissing` false: a missing file is no error (a store's first run) and logs nothing.
    ReadResult readFile(std::string_view name, std::size_t maxBytes, bool logMissing = true) const;
    enum class Failure { Read, Write };
    // A seam for tests of a failing disk: asked before every open and read of a file's bytes
    // (Failure::Read) and before every write of an atomic write's bytes (Failure::Write), with the
    // resolved path; a non-zero errno makes that call fail with it. {} (the default) or reset()
    // removes it.
    using Fault = std::function<int(const std::string& path, Failure operation)>;
    void setFault(Fault fault) { fault_ = std::move(fault); }
    std::string getStringFromFile(std::string_view name, std::size_t maxBytes = kMaxAssetFileBytes) const;
    bool isFileExist(std::string_view name) const;
    // True when `name` is a file larger than `maxBytes` (its size in *size): a data file to set
    // aside without reading it.
    bool isLargerThan(std::string_view name, std::size_t maxBytes, std::uint64_t* size = nullptr) const;

    // Writes `bytes` to `path` (absolute, or relative to the writable directory) so that a crash
    // leaves either the old or the new file: temporary file in the same directory, write, fsync,
    // close, rename over the old file, fsync the directory. False (and a log line) on any failure;
    // the old file is then untouched.
    bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);
    bool writeFileAtomically(const std::string& path, std::string_view text) {
        return writeFileAtomically(path, text.data(), text.size());
    }
    // Hears every failed writeFileAtomically (after its log line) and every read a store gave up
    // on (reportReadFailure), with the resolved path and the errno that stopped it: the game tells
    // the player that records could not be saved, and why. {} removes it; reset() does too.
    using FailureListener = std::function<void(const std::string& path, Failure what, int error)>;
    void setFailureListener(FailureListener listener) { failed_ = std::move(listener); }
    // A store could not read its file even after retrying and plays on without it.
    void reportReadFailure(const std::string& path, int error) const;
    bool removeFile(const std::string& path);

    // Keeps a file that cannot be read under a numbered name beside it ("<path><tag>-<N>", N one
    // above the highest such copy), so that the fresh file written next destroys nothing that
    // may still be recovered by hand; only the newest `keep` copies stay, older ones are removed.
    // The new name, or "" (with `error` set) when the file could not be renamed.
    static std::string setAside(const std::string& path, const std::string& tag, int keep,
                                std::string* error);
    static constexpr int kKeptUnreadableCopies = 5;

    // Removes what interrupted atomic writes left in `directory`: the temporary files
    // writeFileAtomically makes for the files named in `ownFiles` (".<name>.XXXXXX", mkstemp's six
    // letters or digits; a name ending in '*' stands for every name with that beginning) last
    // changed more than `minAgeSeconds` ago by the real time (not the engine clock, which a
    // headless run drives by frames). A younger one may belong to a write still running in
    // another process; any other name (a player's own ".notes.txt.backup") is never touched.
    // Returns how many were removed.
    static int removeStaleTemporaryFiles(const std::string& directory,
                                         const std::vector<std::string>& ownFiles, double minAgeSeconds);
    // The name writeFileAtomically gives its temporary file for `path` (mkstemp's template).
    static std::string temporaryTemplateFor(const std::string& path);
    // Creates the directory and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

    // Back to defaults (tests).
    void reset();

private:
    std::string resolveWritable(const std::string& path);
    std::string assetRoot_;
    std::string writablePath_;
    FailureListener failed_;
    Fault fault_;
    std::string dataFolder_ = "app";
};

}  // namespace engine
