// Property lists: whatever parses must serialize to a document that parses back to the same
// document (parse, write, parse again, write again: the two texts match).
#include "FuzzSupport.h"

#include <engine/PropertyList.h>

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    for (bool asArray : {false, true}) {
        engine::Ref* first = asArray ? static_cast<engine::Ref*>(engine::PropertyList::parseArray(xml))
                                     : engine::PropertyList::parseDictionary(xml);
        const std::string once = engine::PropertyList::serialize(first);
        engine::Ref* second = asArray ? static_cast<engine::Ref*>(engine::PropertyList::parseArray(once))
                                      : engine::PropertyList::parseDictionary(once);
        const std::string twice = engine::PropertyList::serialize(second);
        fuzz::require(once == twice, "a written property list reads back as the same document");
    }
    fuzz::drainPool();
    return 0;
}
