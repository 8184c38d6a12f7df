#pragma once
// The engine's JNI support inside libtessel.so: one offscreen surface drawn by the software
// renderer, the frame loop, touches and lifecycle, all on the thread that called nativeInit.

namespace tessel_jni {

// True once a surface exists (the first nativeInit of the process created it).
bool hasSurface();
// Creates the offscreen surface of width × height pixels and gives it to the director.
bool createSurface(int width, int height);
// The context was lost and re-created: reload what the renderer holds, keep the scene graph.
void restoreSurface(int width, int height);

}  // namespace tessel_jni
