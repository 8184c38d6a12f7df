#pragma once
// Named sprite frames. Frames come one by one, or from an atlas property list:
//   { "frames": { "<name>": { "frame": "{{x,y},{w,h}}" }, ... },
//     "metadata": { "textureFileName": "<image next to the plist>" } }
// The cache retains every frame it holds.
#include "engine/SpriteFrame.h"

#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Adds every frame of the atlas; false (log line) when the plist or its image does not load.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Null (log line) when unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Releases the frames nobody else holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    std::size_t count() const { return frames_.size(); }

    ~SpriteFrameCache();

private:
    std::unordered_map<std::string, SpriteFrame*> frames_;
};

}  // namespace engine
