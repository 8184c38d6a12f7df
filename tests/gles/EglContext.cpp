/*
 * Builds an off-screen GLES2 context in the order EGL needs: display, initialisation, config, API,
 * context, pbuffer, and last the call that makes them current. A step that fails goes through one
 * exit, which stores the reason and undoes the steps before it, so open() leaves either a current
 * context or three null handles. close() goes by the display handle, so it may follow a failed
 * open() or another close().
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace glestest {
namespace {

// eglGetError() also resets the error, so this must run before another EGL call. In
// fail(eglFailure(...)) the argument is built first, ahead of the calls in close().
std::string eglFailure(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

bool EglContext::open(int width, int height, std::string* error) {
    // A second open() on the same object first lets go of the context it held.
    close();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        close();
        return false;
    };
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("EGL offers no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(eglFailure("the surfaceless EGL display"));
    display_ = display;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        // The display was not initialised, so the null handle makes close() return before it calls
        // EGL on it.
        display_ = nullptr;
        return fail(eglFailure("eglInitialize"));
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A call that succeeds with no match sets count to 0; the reason then shows 0x3000, EGL's code
    // for success.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail(eglFailure("an RGBA8 pbuffer config for GLES2"));
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglFailure("eglBindAPI"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (!context_) return fail(eglFailure("eglCreateContext"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (!surface_) return fail(eglFailure("eglCreatePbufferSurface"));
    if (!eglMakeCurrent(display, surface_, surface_, context_)) return fail(eglFailure("eglMakeCurrent"));
    return true;
}

void EglContext::close() {
    if (!display_) return;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // from the thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: EGL shares it per process and terminating it would end other
    // contexts of the same test.
    surface_ = context_ = nullptr;
    display_ = nullptr;
}

}  // namespace glestest
