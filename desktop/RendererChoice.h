#pragma once
// Which renderer the windowed host draws with. On a machine without a GPU, OpenGL is one of Mesa's
// software rasterisers: it burns several cores redrawing what SDL's own software renderer draws on
// part of one. So a GPU renderer is kept only when OpenGL really is a GPU.
//
// The choice is made in two steps: from facts known before any renderer exists (no OpenGL context
// is made when they already settle it), then, once a GPU renderer runs, from what OpenGL reports
// as its renderer. On a GPU the window draws with the engine's GLES2 renderer, the phone's path;
// SDL's own GPU renderer only when asked for (--renderer gpu).
#include <string>

#include "CommandLine.h"

namespace desktop {

struct GraphicsFacts {
    std::string videoDriver;  // SDL's video driver: "x11", "wayland", "dummy", ...
    bool gpuDevice = false;   // a GPU device node exists (/dev/dri/renderD*, /dev/nvidia0)
    std::string
        softwareForcedBy;  // an environment setting that makes OpenGL software, e.g. "GALLIUM_DRIVER=llvmpipe"
    std::string glRenderer;  // GL_RENDERER of the running GPU renderer; "" before one runs
};

struct RendererChoice {
    bool software = false;
    bool gles = false;   // not software: the engine's GLES2 renderer (else SDL's GPU renderer)
    std::string reason;  // for the log line: why this renderer
};

// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast and the old "Software Rasterizer").
bool isSoftwareRasteriser(const std::string& glRenderer);

RendererChoice chooseRenderer(RendererPreference preference, const GraphicsFacts& facts);

// The facts of this machine and environment, before a renderer exists.
GraphicsFacts probeGraphics(const EnvLookup& env, const std::string& videoDriver);

}  // namespace desktop
