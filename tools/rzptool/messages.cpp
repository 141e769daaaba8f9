/*
 * Turns the library's numeric result codes into sentences for the person at the command line. A
 * constant table pairs each code with its text, and a lookup walks the table until a code matches.
 * The texts are string literals, so a returned pointer stays valid for the whole run and must not
 * be freed. A code without a row falls through to a general phrase instead of a null pointer, so
 * callers can print the result directly.
 */
#include "messages.h"

#include "rzp2.h"

namespace {

// One row of the table. Rows are found by comparing codes and not by position, so their order is
// free, but a second row with the same code would stay hidden behind the first.
struct Message {
  int code;
  const char* text;
};

// One line per code of the library's table, said as a person preparing pictures needs it.
const Message kMessages[] = {
    {RZP_ERR_NOT_CONTAINER, "the file is not an image container (it does not begin with \"RZP\")"},
    {RZP_ERR_OPEN, "the container cannot be opened or created (missing file, missing folder or no permission)"},
    {RZP_ERR_HEADER, "the container header cannot be read or written (the file is too short or the disk failed)"},
    {RZP_ERR_SEEK_ENTRY, "there is no such image (the image number is out of range)"},
    {RZP_ERR_READ_ENTRY, "the image's directory entry cannot be read or describes an impossible picture"},
    {RZP_ERR_SEEK_PALETTE, "there is no such palette (the palette number is out of range)"},
    {RZP_ERR_READ_PALETTE, "the palette cannot be read (the container is cut short)"},
    {RZP_ERR_SEEK_STREAMS, "the image's pixel data lies past the end of the container"},
    {RZP_ERR_READ_CONTROL, "the image's run table cannot be read (the container is cut short or damaged)"},
    {RZP_ERR_READ_DATA, "the image's pixel data cannot be read (the container is cut short or damaged)"},
    {RZP_ERR_CREATE_OUTPUT, "the output file cannot be created or put in place"},
    {RZP_ERR_BMP_FILE_HEADER, "the bitmap's file header cannot be read or written"},
    {RZP_ERR_BMP_INFO_HEADER,
     "the bitmap's information header or colour table cannot be read or written, or the picture is larger than 32767 "
     "pixels"},
    {RZP_ERR_BMP_PIXELS, "the bitmap's pixels cannot be read or written (the file is cut short)"},
    {RZP_ERR_BMP_OPEN, "the bitmap cannot be opened"},
    {RZP_ERR_NOT_BITMAP, "the file is not a bitmap (it does not begin with \"BM\")"},
    {RZP_ERR_NOT_8BIT, "the bitmap is not 8 bits per pixel (save it as a 256-colour bitmap)"},
    {RZP_ERR_BMP_COMPRESSED, "the bitmap is compressed (save it without run-length compression)"},
    {RZP_ERR_WRITE_PALETTE, "a palette cannot be written (disk full?)"},
    {RZP_ERR_WRITE_ENTRY, "a directory entry cannot be written (disk full, or the container is full)"},
    {RZP_ERR_WRITE_CONTROL, "an image's run table cannot be written (disk full?)"},
    {RZP_ERR_WRITE_DATA, "an image's pixel data cannot be written (disk full?)"},
    {RZP_ERR_TEMP_FILE, "the temporary file beside the container cannot be created"},
    {RZP_ERR_SELECTOR, "the library was asked for an unknown property"},
    {RZP_ERR_VERSION, "the container's version is not 2, so it keeps no source names"},
    {RZP_ERR_UNSAFE_TARGET,
     "the destination was not written: it is a link another user made in a shared folder, or a file you may not "
     "write"},
};

}  // namespace

// Meant for failures: RZP_OK has no row of its own. Callers such as Failed print the number beside
// the text, which keeps a code without a row traceable.
const char* RzpMessage(int code) {
  for (const Message& m : kMessages)
    if (m.code == code) return m.text;
  return "unknown error";
}
