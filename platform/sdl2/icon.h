// The window's class name and icon (icon.cpp).
#pragma once

struct SDL_Window;

// Before SDL_Init: the window class name is the desktop entry's id.
void SdlSetWindowClass();
// Sets the window's icon from a PNG file; a missing or unreadable file leaves it unset.
void SdlSetWindowIcon(SDL_Window* window, const char* pngPath);
