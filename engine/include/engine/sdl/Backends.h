#pragma once
// The SDL2 backends of the engine core's interfaces. A host calls installBackends() once at
// start-up, before the first texture or label; the sound card is opened apart (AudioDevice.h).
namespace engine::sdl {

// Installs the SDL2_image decoder, the SDL_ttf text rasteriser and the software renderer that
// render textures draw through when the director has none; only what is not installed yet.
void installBackends();

}  // namespace engine::sdl
