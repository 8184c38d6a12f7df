/*
 * Picks the folder the assets come from and checks that it is whole. A folder named by the caller
 * is the only one tried; otherwise the first candidate that exists is taken. Existence alone
 * settles the choice, so an incomplete first candidate ends in an error and the second is not
 * tried. Failures come back as text in the result.
 */
#include "AssetTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>

namespace desktop {
namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr const char* kRemedy = "reinstall the game or name a whole tree with --assets DIR";

// root is filled in even when the check fails, so callers must test ok.
AssetTree whole(const std::string& root, const std::string& manifest) {
    AssetTree tree;
    tree.root = root;
    if (manifest.empty()) {
        tree.ok = true;
        return tree;
    }
    std::ifstream list(root + "/" + manifest);
    if (!list) {
        tree.error = "the asset tree " + root + " is incomplete (no " + manifest + "): " + kRemedy;
        return tree;
    }
    std::string line, firstMissing;
    long listed = 0, missing = 0;
    while (std::getline(list, line)) {
        if (line.empty()) continue;
        ++listed;
        if (isFile(root + "/" + line)) continue;
        // Missing files are all counted but only the first is named, which keeps the error to one
        // line.
        if (missing++ == 0) firstMissing = line;
    }
    // Without this case a manifest of blank lines would pass, having nothing missing.
    if (listed == 0) {
        tree.error = "the asset tree " + root + " is incomplete (" + manifest + " lists nothing): " + kRemedy;
    } else if (missing > 0) {
        tree.error = "the asset tree " + root + " is incomplete (" + std::to_string(missing) + " of " +
                     std::to_string(listed) + " files missing, first " + firstMissing + "): " + kRemedy;
    } else {
        tree.ok = true;
    }
    return tree;
}

}  // namespace

std::string executableDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // "/usr/games/tessel" gives "/usr/games"; "/tessel" gives "/", not an empty string.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

std::vector<std::string> assetTreeCandidates(const std::string& executableDir) {
    // An empty folder would turn the relative paths into ones starting at "/".
    if (executableDir.empty()) return {};
    return {executableDir + "/" + TESSEL_ASSETS_FROM_INSTALLED_BINARY,
            executableDir + "/" + TESSEL_ASSETS_FROM_BUILT_BINARY};
}

AssetTree findAssetTree(const std::string& given, const std::string& executableDir,
                        const std::string& manifest) {
    if (!given.empty()) {
        if (!isDirectory(given)) return AssetTree{false, {}, "--assets: no directory " + given};
        return whole(given, manifest);
    }
    const std::vector<std::string> candidates = assetTreeCandidates(executableDir);
    for (const std::string& dir : candidates)
        if (isDirectory(dir)) return whole(dir, manifest);
    std::string looked;
    for (const std::string& dir : candidates) looked += (looked.empty() ? "" : " or ") + dir;
    if (looked.empty()) looked = "(the executable's folder is unknown)";
    return AssetTree{false, {}, "no asset tree found at " + looked + ": " + kRemedy};
}

}  // namespace desktop
