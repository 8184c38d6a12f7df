#pragma once
// One cross-promotion entry, filled by the intro screen and owned by GameStatus.
// While the intro's download thread runs, isDownloaded and imagePath are shared with it under
// the intro's download mutex; otherwise GL thread only.

#include <string>

class PromotionInfo {
public:
    PromotionInfo() = default;
    virtual ~PromotionInfo();

    bool isDownloaded = false;  // the banner image file has been written
    std::string imagePath;      // writable directory + last path component of imageUrl
    std::string imageUrl;       // first field of the promotion server's answer
    std::string linkUrl;        // second field: opened when the banner is tapped
};
