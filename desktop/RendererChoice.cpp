/*
 * Decides between software drawing, the engine's GLES2 renderer and SDL's GPU renderer, with a
 * reason for the log. probeGraphics gathers what can be known from device nodes and the
 * environment, leaving glRenderer empty; chooseRenderer judges those facts and can be called again
 * once glRenderer is filled in.
 */
#include "RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace desktop {
namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool anyGpuDeviceNode() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    // With the error code nothing throws: a missing or unreadable directory ends the loop and
    // counts as no device.
    for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

}  // namespace

bool isSoftwareRasteriser(const std::string& glRenderer) {
    const std::string name = lower(glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

RendererChoice chooseRenderer(RendererPreference preference, const GraphicsFacts& facts) {
    // An explicit preference wins before any fact is looked at.
    if (preference == RendererPreference::Software) return {true, false, "--renderer software"};
    if (preference == RendererPreference::Gpu) return {false, false, "--renderer gpu"};
    if (preference == RendererPreference::Gl) return {false, true, "--renderer gl"};
    if (facts.videoDriver == "dummy" || facts.videoDriver == "offscreen")
        return {true, false, "the " + facts.videoDriver + " video driver has no GPU"};
    if (!facts.softwareForcedBy.empty())
        return {true, false, facts.softwareForcedBy + " makes OpenGL a software rasteriser"};
    if (!facts.gpuDevice) return {true, false, "no GPU device: OpenGL would be a software rasteriser"};
    // Nothing has spoken against the GPU so far, so GLES2 is chosen for now; the name OpenGL
    // reports can still overturn it.
    if (facts.glRenderer.empty()) return {false, true, "a GPU device is present"};
    if (isSoftwareRasteriser(facts.glRenderer))
        return {true, false, "OpenGL is " + facts.glRenderer + ", a software rasteriser"};
    return {false, true, "OpenGL is " + facts.glRenderer};
}

GraphicsFacts probeGraphics(const EnvLookup& env, const std::string& videoDriver) {
    GraphicsFacts facts;
    facts.videoDriver = videoDriver;
    facts.gpuDevice = anyGpuDeviceNode();
    // Unset, empty, "0" and "false" in any case do not count as forcing software; GALLIUM_DRIVER
    // is then looked at instead.
    if (auto v = env("LIBGL_ALWAYS_SOFTWARE"); v && !v->empty() && *v != "0" && lower(*v) != "false")
        facts.softwareForcedBy = "LIBGL_ALWAYS_SOFTWARE=" + *v;
    else if (auto g = env("GALLIUM_DRIVER"); g && isSoftwareRasteriser(*g))
        facts.softwareForcedBy = "GALLIUM_DRIVER=" + *g;
    return facts;
}

}  // namespace desktop
