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

/* Error codes (negative results). */
enum {
  RZP_ERR_NOT_CONTAINER = -1,      /* first three bytes are not "RZP" */
  RZP_ERR_OPEN = -2,               /* container cannot be opened or created */
  RZP_ERR_READ = -3,               /* a read of the container failed or came up short */
  RZP_ERR_SEEK_ENTRY = -4,
  RZP_ERR_READ_ENTRY = -5,
  RZP_ERR_SEEK_PALETTE = -6,
  RZP_ERR_READ_PALETTE = -7,
  RZP_ERR_SEEK_STREAMS = -8,
  RZP_ERR_ALLOC_CONTROL = -9,
  RZP_ERR_ALLOC_DATA = -10,
  RZP_ERR_READ_STREAMS = -11
  /* the full table, -12 .. -25, is in rzp/src/errors.h and documented in docs/rzp.md */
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
