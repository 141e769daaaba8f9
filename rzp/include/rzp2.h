/* librzp2: the image container library.
 *
 * A container (".rzp") holds a 16-byte header, a table of 256-colour palettes, a directory
 * of 64-byte image entries and, per image, a run-length control stream followed by its data
 * stream. Every function opens and closes the container itself and keeps no state between
 * calls. All functions return 1 on success and a negative error code on failure, except
 * GetRZPInfo, which returns the number asked for (or a negative code), and CalcRZPSize,
 * which returns the sum of the two stream lengths.
 *
 * Paths may use '/' or '\' between folders. Writing functions build every output in a
 * temporary file beside it and rename it into place, so a failure never damages the old
 * file. In a folder other users may write, a link another user planted at the destination is
 * not followed and a file the user may not write is not replaced (RZP_ERR_UNSAFE_TARGET).
 * docs/rzp.md describes the format and the behaviour on damaged input.
 *
 * These twelve functions are the only symbols the library exports. On this platform they
 * use the ordinary C calling convention and undecorated names.
 */
#ifndef RZP2_H
#define RZP2_H

#include <stdint.h>

#if defined(RZP2_BUILDING)
#define RZP2_API __attribute__((visibility("default")))
#else
#define RZP2_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Selectors of GetRZPInfo. */
enum {
  RZP_INFO_WIDTH = 0,
  RZP_INFO_HEIGHT = 1,
  RZP_INFO_BYTESIZE = 2,
  RZP_INFO_IMAGECOUNT = 3,
  RZP_INFO_PALETTECOUNT = 4,
  RZP_INFO_PALETTEINDEX = 5
};

/* Result codes. One table serves the whole library; each function returns only the codes
 * that its own steps can produce (docs/rzp.md lists them per function). */
enum {
  RZP_OK = 1,                    /* success */
  RZP_ERR_NOT_CONTAINER = -1,    /* the file is not a container (first three bytes are not "RZP") */
  RZP_ERR_OPEN = -2,             /* the container cannot be opened (CompressBmpFile: cannot be created) */
  RZP_ERR_HEADER = -3,           /* the container header cannot be read or written */
  RZP_ERR_SEEK_ENTRY = -4,       /* the directory entry's position cannot be reached (bad image index) */
  RZP_ERR_READ_ENTRY = -5,       /* the directory entry cannot be read, or describes an impossible image */
  RZP_ERR_SEEK_PALETTE = -6,     /* the palette's position cannot be reached (bad palette index) */
  RZP_ERR_READ_PALETTE = -7,     /* the palette cannot be read */
  RZP_ERR_SEEK_STREAMS = -8,     /* the pixel streams' position cannot be reached (offset past the end) */
  RZP_ERR_READ_CONTROL = -9,     /* the control stream cannot be read (longer than the file holds) */
  RZP_ERR_READ_DATA = -10,       /* the data stream cannot be read, or runs out before the runs do */
  RZP_ERR_CREATE_OUTPUT = -11,   /* the bitmap cannot be created; the new container cannot be put in place */
  RZP_ERR_BMP_FILE_HEADER = -12, /* the bitmap file header (14 bytes) cannot be read or written */
  RZP_ERR_BMP_INFO_HEADER = -13, /* the bitmap information header or colour table cannot be read or written */
  RZP_ERR_BMP_PIXELS = -14,      /* the bitmap pixels cannot be read or written */
  RZP_ERR_BMP_OPEN = -15,        /* the source bitmap cannot be opened */
  RZP_ERR_NOT_BITMAP = -16,      /* the source file is not a bitmap (first two bytes are not "BM") */
  RZP_ERR_NOT_8BIT = -17,        /* the source bitmap is not 8 bits per pixel */
  RZP_ERR_BMP_COMPRESSED = -18,  /* the source bitmap is compressed */
  RZP_ERR_WRITE_PALETTE = -19,   /* a palette cannot be written */
  RZP_ERR_WRITE_ENTRY = -20,     /* a directory entry cannot be written */
  RZP_ERR_WRITE_CONTROL = -21,   /* a control stream cannot be written */
  RZP_ERR_WRITE_DATA = -22,      /* a data stream cannot be written */
  RZP_ERR_TEMP_FILE = -23,       /* the temporary file beside the container cannot be created */
  RZP_ERR_SELECTOR = -24,        /* GetRZPInfo received a selector other than 0-5 */
  RZP_ERR_VERSION = -25,         /* the container's version character is not "2" (name functions) */
  RZP_ERR_UNSAFE_TARGET = -26    /* writers: the destination is a link another user planted in a shared (sticky,
                                    world-writable) folder, or a file this user may not write; nothing is written */
};

/* A 40-byte Windows bitmap information header, little-endian on disk and in memory. */
typedef struct RzpBitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
} RzpBitmapInfoHeader;

/* Reading */

/* One number about image imageIndex or the container (RZP_INFO_*). */
RZP2_API int32_t GetRZPInfo(const char* path, int32_t imageIndex, int32_t selector);
/* Decodes the image into buffer (at least its byte size, RZP_INFO_BYTESIZE); rows of stride =
 * (width + 3) & ~3 bytes; the alignment bytes at row ends are not written. */
RZP2_API int32_t ExpandToMemory(const char* path, int32_t imageIndex, void* buffer);
/* 768 bytes: red, green, blue per colour. */
RZP2_API int32_t GetPaletteEntry(const char* path, int32_t paletteIndex, void* rgb768);
/* 256 four-byte entries red, green, blue, flags; the flags bytes are left as they were. */
RZP2_API int32_t GetPalEntryPE(const char* path, int32_t paletteIndex, void* entries256x4);
/* The 8-bit bitmap information header describing the image. */
RZP2_API int32_t GetBmpInfoHeader(const char* path, int32_t imageIndex, RzpBitmapInfoHeader* header);
/* The image's source name, zero-terminated, into a buffer of at least 21 bytes. */
RZP2_API int32_t GetOrgName(const char* path, int32_t imageIndex, char* name21);

/* Writing. mode is recorded in each new entry (callers pass 1). */

/* A new container (replacing any) with the 8-bit uncompressed bitmap as image 0, palette 0. */
RZP2_API int32_t CompressBmpFile(const char* containerPath, const char* bitmapPath, int32_t mode);
/* Appends the bitmap as the last image. paletteIndex below the palette count shares that
 * palette; equal to it appends the bitmap's colours as a new palette. */
RZP2_API int32_t AddBmpToRZP(const char* containerPath, const char* bitmapPath, int32_t paletteIndex, int32_t mode);
/* Writes the image as an 8-bit bitmap; a null bitmapPath uses its source name in the current
 * folder. */
RZP2_API int32_t CreateBmpFile(const char* containerPath, int32_t imageIndex, const char* bitmapPath);
/* The stream lengths compressing the pixels (rows of stride bytes, biWidth and biSizeImage
 * of header) would give: mode 1 as the compressors write, mode 0 a plain run count, other
 * modes 1 and 1. Stores them when the pointers are not null; returns their sum. */
RZP2_API int32_t CalcRZPSize(const void* pixels, int32_t mode, const RzpBitmapInfoHeader* header, uint32_t* controlSize,
                             uint32_t* dataSize);
/* Replaces existing palette paletteIndex with 768 bytes of red, green, blue. */
RZP2_API int32_t SetPaletteEntry(const char* containerPath, int32_t paletteIndex, const void* rgb768);
/* Replaces the source name of existing image imageIndex (at most 20 bytes are kept). */
RZP2_API int32_t SetOrgName(const char* containerPath, int32_t imageIndex, const char* name);

#ifdef __cplusplus
}
#endif

#endif
