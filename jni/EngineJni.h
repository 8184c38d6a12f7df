#pragma once
// The engine's JNI support inside libtessel.so: the surface the game draws into, the frame loop,
// touches, keys and lifecycle, all on the GL thread (GlThread.h).
//
// The surface: when nativeInit finds a GL context current on its thread (GL answers
// glGetString(GL_VERSION) only then),
// the game draws into that context's framebuffer with the GLES2 renderer, and the host swaps
// after each nativeRender. Without one (a JVM with no window: tests, a quick headless look) it
// draws into an offscreen surface of the software renderer, which nobody shows.
#include <functional>

namespace tessel_jni {

enum class SurfaceKind { None, Software, Gles };

// What the first nativeInit of the process made (None until then).
SurfaceKind surfaceKind();
bool hasSurface();
// Creates the surface of width × height pixels (GL when a context is current, else software)
// and gives it to the director. A size beyond what the desktop allows a window
// (engine/SurfaceSize.h) is refused with a log line.
bool createSurface(int width, int height);
// A later nativeInit. With the same GL context still current and its objects alive: the surface
// takes the new size, nothing else; with GL, the frame the game was laid out for (the first
// surface's size) fills it as it fills the desktop's window (a wider surface shows more of the
// screens' art on both sides, a taller one gets bars) and touches are mapped back into it (the
// offscreen surface takes the size as the game's frame). Otherwise the context was lost and re-created (or the
// software surface is asked again): every GL object of the old context is forgotten, the shaders
// and textures are loaded again, "event_come_to_foreground" is posted, and the scene graph stays
// as it is. A new size beyond the bound keeps the old size, with a log line.
void restoreSurface(int width, int height);
// Runs after every frame nativeRender draws (the game publishes what other threads may read).
void setAfterFrame(std::function<void()> hook);

}  // namespace tessel_jni
