#pragma once
// String helpers shared by every screen, and the process-wide touch gate of the push buttons.

#include <cstdint>
#include <string>
#include <vector>

class KaUtil {
public:
    // The one instance, created on first use and alive for the whole process.
    static KaUtil* getInstance();

    // printf-style formatting into a new string of any length. An encoding error in the
    // format yields an empty string rather than a crash.
    static std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The pieces of `text` between occurrences of `delimiter`, in order. An empty text gives no
    // pieces, a leading or repeated delimiter gives empty pieces, a trailing one adds none.
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // Touch gate: the touch priority of the button being pressed, or kGateOpen when none is.
    // A button whose priority is below the gate refuses to start a press.
    static constexpr int32_t kGateOpen = -128;
    int32_t touchGate() const { return touchGate_; }
    void setTouchGate(int32_t priority) { touchGate_ = priority; }
    void resetTouchGate() { touchGate_ = kGateOpen; }

private:
    KaUtil() = default;
    int32_t touchGate_ = kGateOpen;
};
