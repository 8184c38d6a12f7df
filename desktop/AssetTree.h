#pragma once
// Where the game's asset tree is and whether it is whole. Without --assets the tree is looked for
// relative to the executable's own folder: the install's layout (games/tessel beside
// share/games/tessel) first, then the build tree's (desktop/tessel beside assets/). No absolute
// path is built in, so a moved install or build tree finds its own assets and no other.
#include <string>
#include <vector>

namespace desktop {

struct AssetTree {
    bool ok = false;
    std::string root;   // the tree found (when ok)
    std::string error;  // one line (when !ok)
};

// The folder of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string executableDirectory();

// The folders tried, in order, for an executable in `executableDir`.
std::vector<std::string> assetTreeCandidates(const std::string& executableDir);

// `given`: the --assets folder (tried alone) or empty (the candidates of `executableDir`). The first
// folder that exists is the tree. `manifest` names a file of the tree that lists every file the
// game needs, one per line: the tree is whole when the manifest and each file it names are
// there. An empty `manifest` accepts any folder.
AssetTree findAssetTree(const std::string& given, const std::string& executableDir,
                        const std::string& manifest);

}  // namespace desktop
