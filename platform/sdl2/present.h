// Showing the game's 8-bit frames in the SDL window. Two ways, picked once by what the
// machine has: a hardware-accelerated renderer (the frame as a texture, scaled by the GPU,
// shown with vsync), or, where rendering would be done by the processor anyway (no
// acceleration, or OpenGL on a software rasterizer such as llvmpipe), the window's own
// surface, into which each frame is converted and scaled in one pass. Either way only the
// rows that changed since the last frame (everything after a palette change) are converted
// and shown, and a frame equal to the last one is not shown again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

enum class VideoPath { Surface, Renderer };

struct VideoChoice {
  VideoPath path = VideoPath::Surface;
  std::string why;  // one line for --verbose
};

// Decides the path: OLV2_VIDEO=surface or =renderer in the environment decides; otherwise the
// surface where the machine plainly has no GPU (no GPU device, software GL asked for, a video
// driver that shows nothing: no GL driver is loaded for it), else a renderer is tried on a
// hidden window and kept only when it is hardware accelerated.
VideoChoice ChooseVideoPath();
const char* VideoPathName(VideoPath path);

// Sets up the chosen path on the window; false when it cannot be (the caller may try the
// other one).
bool VideoOpen(SDL_Window* window, VideoPath path);
// With --verbose, tells on stderr how many of the frames handed in were shown.
void VideoClose();
// Takes a finished frame (640x480 indices, palette of 256 x red, green, blue, flags).
void VideoPresent(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette);
// The window was resized, exposed or switched to or from full screen: the whole window is
// drawn again from the last frame, at once (frames may not be running, e.g. without focus).
// With textureLost (the render device was reset) the renderer's texture is made anew first.
void VideoRedraw(bool textureLost = false);
