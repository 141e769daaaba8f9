// The colour files `rzptool setpal` takes: an 8-bit bitmap (its colour table) or 768 bytes of
// red, green, blue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// More than either kind of colour file holds (a bitmap's headers and colour table; the raw
// 768 bytes): the reader looks at no more than this.
constexpr size_t kColourFileLimit = size_t(1) << 20;

// The 768 palette bytes from the `size` bytes of a colour file: a bitmap of 1 to 8 bits per
// pixel gives its colour table (colours it does not have are black), a raw file of exactly
// 768 bytes gives itself. False, with *why saying what is wrong, for anything else.
bool PaletteFromColourFile(const uint8_t* bytes, size_t size, uint8_t rgb[768], std::string* why);
