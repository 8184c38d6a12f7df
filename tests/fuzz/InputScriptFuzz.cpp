// The desktop's input scripts: any text is a script or one error line that carries no control
// byte (it goes to a terminal); a script's events come in frame order.
#include "FuzzSupport.h"

#include "InputScript.h"
#include "KeyNames.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const desktop::InputScript script = desktop::parseInputScript(in, desktop::isKeyName);
    if (!script.ok) {
        fuzz::require(!script.error.empty() && script.error.find('\n') == std::string::npos,
                      "a refused script gives one error line");
        for (unsigned char c : script.error)
            fuzz::require(c >= 0x20 && c != 0x7f, "an error line carries no control byte");
        return 0;
    }
    long frame = 0;
    for (const desktop::InputEvent& e : script.events) {
        fuzz::require(e.frame >= frame && e.frame >= 1, "events come in frame order");
        frame = e.frame;
        if (e.kind == desktop::InputEvent::Kind::Key || e.kind == desktop::InputEvent::Kind::KeyDown ||
            e.kind == desktop::InputEvent::Kind::KeyUp)
            fuzz::require(desktop::isKeyName(e.key), "only known keys are delivered");
    }
    return 0;
}
