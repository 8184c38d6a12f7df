// The promotion server's answer and the banner's file name: whatever the server says, the name
// is one the game makes, a plain file name inside the writable directory, and a link passes only
// when openable.
#include "FuzzSupport.h"

#include <cctype>

#include "KaLib.h"
#include "PromotionFetch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto answer = PromotionFetch::parseAnswer(body);
    // An input that gives no answer leaves nothing to check, so the run ends here as a pass.
    if (!answer) return 0;
    for (const std::string* field : {&answer->imageUrl, &answer->linkUrl})
        if (!field->empty())
            fuzz::require(!std::isspace(static_cast<unsigned char>(field->front())) &&
                              !std::isspace(static_cast<unsigned char>(field->back())),
                          "fields carry no white space at their ends");
    // The name comes from the parsed address, and an empty one is allowed: the checks below hold
    // for a name that was given.
    const std::string name = PromotionFetch::bannerFileName(answer->imageUrl);
    if (!name.empty()) {
        fuzz::require(name.find('/') == std::string::npos && name.find('\\') == std::string::npos,
                      "the name has no separator");
        // The names "." and ".." pass the separator test above and still stand for directories.
        // The length counts bytes, so 255 passes and 256 stops the run.
        fuzz::require(name != "." && name != ".." && name.size() <= 255, "the name is a plain file name");
        fuzz::require(name.rfind(PromotionFetch::kBannerPrefix, 0) == 0, "the name is one the game makes");
        // The unsigned type matters: as a signed char a UTF-8 byte such as 0xC3 would be -61 and
        // fail the lower bound.
        for (unsigned char c : name)
            fuzz::require(c >= 0x20 && c != 0x7f, "the name has no control character");
    }
    const std::string& link = answer->linkUrl;
    if (KaLib::isWebAddress(link)) {
        // Stricter than the name's test: there a space (0x20) passes, here it does not.
        for (unsigned char c : link) fuzz::require(c > 0x20 && c != 0x7f, "an openable link has no blank");
    }
    if (KaLib::isOpenable(link, true))
        fuzz::require(link.rfind("http", 0) == 0 || link.rfind("HTTP", 0) == 0 ||
                          link.rfind("Http", 0) == 0 || link.rfind("market://", 0) == 0 ||
                          KaLib::isWebAddress(link),
                      "the Java host opens web and store links only");
    return 0;
}
