#pragma once
// The browser host: turns the page into a running game. A WebGL 1 canvas drawn by the GLES2
// renderer, fitted to the viewport as the desktop fits its window (the design frame centred, the
// side bands the screens' own art, sharp at the device pixel ratio); fixed 1/60 s frames on the
// page's animation frames; keys, the mouse, touches and gamepads as the desktop delivers them;
// a hidden tab as "entered background"; saved data in IndexedDB (WebPage.h).
namespace web {

// Starts the page's game loop; returns at once (the browser runs the loop). 1 when WebGL is
// missing (the page says so).
int runPage();

}  // namespace web
