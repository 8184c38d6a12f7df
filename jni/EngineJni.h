#pragma once
// The engine's JNI support inside libtessel.so: one offscreen surface drawn by the software
// renderer, the frame loop, touches and lifecycle, all on the thread that called nativeInit.
// Entries called on another thread are handed to that thread or refused (GlThread.h).
#include <functional>

namespace tessel_jni {

// True once a surface exists (the first nativeInit of the process created it).
bool hasSurface();
// Creates the offscreen surface of width × height pixels and gives it to the director. A size
// beyond what the desktop allows a window (engine/SurfaceSize.h) is refused with a log line.
bool createSurface(int width, int height);
// The context was lost and re-created: reload what the renderer holds, keep the scene graph. A
// new size beyond the bound keeps the old surface, with a log line.
void restoreSurface(int width, int height);
// Runs after every frame nativeRender draws (the game publishes what other threads may read).
void setAfterFrame(std::function<void()> hook);

}  // namespace tessel_jni
