#pragma once
// A GLES2 context for tests without a window: Mesa's surfaceless EGL platform (no display, no
// GPU: llvmpipe) with a pbuffer as the "window" framebuffer. open() makes it current on the
// calling thread; close() destroys it, as a phone destroys the context of a paused GL view.
#include <string>

namespace glestest {

class EglContext {
public:
    EglContext() = default;
    ~EglContext() { close(); }
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // False, with the reason in *error, when EGL gives no GLES2 context on this machine.
    bool open(int width, int height, std::string* error);
    void close();
    bool isOpen() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace glestest
