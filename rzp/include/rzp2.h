/* librzp2: the image container library.
 *
 * A container (".rzp") holds a 16-byte header, a table of 256-colour palettes, a directory
 * of 64-byte image entries and, per image, a run-length control stream followed by its data
 * stream. Every function opens and closes the container itself and keeps no state between
 * calls. All functions return 1 on success and a negative error code on failure, except
 * GetRZPInfo, which returns the number asked for (or a negative code).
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
  RZP_OK = 1,                      /* success */
  RZP_ERR_NOT_CONTAINER = -1,      /* the file is not a container (first three bytes are not "RZP") */
  RZP_ERR_OPEN = -2,               /* the container cannot be opened (CompressBmpFile: cannot be created) */
  RZP_ERR_HEADER = -3,             /* the container header cannot be read or written */
  RZP_ERR_SEEK_ENTRY = -4,         /* the directory entry's position cannot be reached (bad image index) */
  RZP_ERR_READ_ENTRY = -5,         /* the directory entry cannot be read, or describes an impossible image */
  RZP_ERR_SEEK_PALETTE = -6,       /* the palette's position cannot be reached (bad palette index) */
  RZP_ERR_READ_PALETTE = -7,       /* the palette cannot be read */
  RZP_ERR_SEEK_STREAMS = -8,       /* the pixel streams' position cannot be reached (offset past the end) */
  RZP_ERR_READ_CONTROL = -9,       /* the control stream cannot be read (longer than the file holds) */
  RZP_ERR_READ_DATA = -10,         /* the data stream cannot be read, or runs out before the runs do */
  RZP_ERR_CREATE_OUTPUT = -11,     /* the bitmap cannot be created; the new container cannot be put in place */
  RZP_ERR_BMP_FILE_HEADER = -12,   /* the bitmap file header (14 bytes) cannot be read or written */
  RZP_ERR_BMP_INFO_HEADER = -13,   /* the bitmap information header or colour table cannot be read or written */
  RZP_ERR_BMP_PIXELS = -14,        /* the bitmap pixels cannot be read or written */
  RZP_ERR_BMP_OPEN = -15,          /* the source bitmap cannot be opened */
  RZP_ERR_NOT_BITMAP = -16,        /* the source file is not a bitmap (first two bytes are not "BM") */
  RZP_ERR_NOT_8BIT = -17,          /* the source bitmap is not 8 bits per pixel */
  RZP_ERR_BMP_COMPRESSED = -18,    /* the source bitmap is compressed */
  RZP_ERR_WRITE_PALETTE = -19,     /* a palette cannot be written */
  RZP_ERR_WRITE_ENTRY = -20,       /* a directory entry cannot be written */
  RZP_ERR_WRITE_CONTROL = -21,     /* a control stream cannot be written */
  RZP_ERR_WRITE_DATA = -22,        /* a data stream cannot be written */
  RZP_ERR_TEMP_FILE = -23,         /* the temporary file beside the container cannot be created */
  RZP_ERR_SELECTOR = -24,          /* GetRZPInfo received a selector other than 0-5 */
  RZP_ERR_VERSION = -25            /* the container's version character is not "2" (name functions) */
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
RZP2_API int32_t GetRZPInfo(const char* path, int32_t imageIndex, int32_t selector);
RZP2_API int32_t ExpandToMemory(const char* path, int32_t imageIndex, void* buffer);
RZP2_API int32_t GetPaletteEntry(const char* path, int32_t paletteIndex, void* rgb768);
RZP2_API int32_t GetPalEntryPE(const char* path, int32_t paletteIndex, void* entries256x4);
RZP2_API int32_t GetBmpInfoHeader(const char* path, int32_t imageIndex, RzpBitmapInfoHeader* header);
RZP2_API int32_t GetOrgName(const char* path, int32_t imageIndex, char* name21);

/* Writing */
RZP2_API int32_t CompressBmpFile(const char* containerPath, const char* bitmapPath, int32_t mode);
RZP2_API int32_t AddBmpToRZP(const char* containerPath, const char* bitmapPath, int32_t paletteIndex,
                             int32_t mode);
RZP2_API int32_t CreateBmpFile(const char* containerPath, int32_t imageIndex, const char* bitmapPath);
RZP2_API int32_t CalcRZPSize(const void* pixels, int32_t mode, const RzpBitmapInfoHeader* header,
                             uint32_t* controlSize, uint32_t* dataSize);
RZP2_API int32_t SetPaletteEntry(const char* containerPath, int32_t paletteIndex, const void* rgb768);
RZP2_API int32_t SetOrgName(const char* containerPath, int32_t imageIndex, const char* name);

#ifdef __cplusplus
}
#endif

#endif
