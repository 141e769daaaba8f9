// The reference of the bench's start-up rows: the least a program can do to show one frame
// in a window, the way the game shows its frames where there is no GPU (the window's own
// surface, 1280x960, no renderer). It prints "shown" once the frame is handed to the display,
// then waits to be ended. With --main it only prints "main" from main and ends: the cost of
// starting a process linked with SDL.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--main") == 0) {
    std::puts("main");
    std::fflush(stdout);
    return 0;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 960, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 128));
  SDL_UpdateWindowSurface(window);
  std::puts("shown");
  std::fflush(stdout);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
