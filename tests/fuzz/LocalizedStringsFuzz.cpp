// Localized strings files: any text gives a table whose look-ups return a text or the key.
#include "FuzzSupport.h"

#include "KALocalizedString.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LocalizedStrings table([&text](std::string& out) {
        out = text;
        return true;
    });
    for (const char* key : {"rate_msg", "btn_rate_now", "", "bt_done.png", "a", "\"", "key"}) {
        const char* value = table.lookup(key);
        fuzz::require(value != nullptr, "a look-up never gives null");
        if (value != key) fuzz::require(std::strlen(value) > 0, "a found text is not empty");
    }
    // Every key the file itself names is found or falls back to itself.
    const std::size_t quote = text.find('"');
    if (quote != std::string::npos) {
        const std::size_t end = text.find('"', quote + 1);
        if (end != std::string::npos) {
            const std::string key = text.substr(quote + 1, end - quote - 1);
            fuzz::require(table.lookup(key.c_str()) != nullptr, "a key of the file looks up");
        }
    }
    return 0;
}
