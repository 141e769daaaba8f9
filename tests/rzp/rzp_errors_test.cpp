// Every error code that a crafted file can provoke, per function, and that a failed write
// never leaves a damaged or temporary file behind (the failing file systems' cases are in
// rzp_errors_posix_test.cpp).

#include <functional>
#include <ostream>

#include "rzp_errors_files.h"

using namespace rzptest;

namespace {

// Entry i of the good container starts here (two palettes).
constexpr size_t Entry(int i) { return 16 + 768 * 2 + 64 * size_t(i); }

// One row of the table: a call and the code it must return. The call is stored as a function
// because the files it needs exist only while a test runs. Each run hands it a fresh Files, so a
// row may add or patch files without disturbing the others.
struct ErrorCase {
  const char* what;
  int32_t expected;
  std::function<int32_t(const Files&)> call;
};
std::ostream& operator<<(std::ostream& o, const ErrorCase& c) { return o << c.what; }

// Shared by the rows as output buffer and, for SetPaletteEntry, as the palette to write. Every row
// expects a failure, so no row depends on what an earlier one left here.
uint8_t g_buffer[1 << 16];
// An entry stores its name in 20 bytes and may fill them all, so the reader's buffer has one more
// for the closing zero.
char g_name[21];
RzpBitmapInfoHeader g_info;

// The position of a row becomes its test name, so inserting one renames those after it. A row that
// tries to change the good container must fail, because the test compares that file afterwards;
// damaged containers are patched copies with names of their own.
const ErrorCase kErrorCases[] = {
    // Readers.
    {"GetRZPInfo: missing file", RZP_ERR_OPEN,
     [](const Files& f) { return GetRZPInfo(C(f.dir.Path("none.rzp")), 0, 0); }},
    {"GetRZPInfo: a folder", RZP_ERR_OPEN, [](const Files& f) { return GetRZPInfo(C(f.dir.dir()), 0, 0); }},
    {"GetRZPInfo: not a container", RZP_ERR_NOT_CONTAINER, [](const Files& f) { return GetRZPInfo(C(f.bmp), 0, 3); }},
    {"GetRZPInfo: negative index", RZP_ERR_SEEK_ENTRY, [](const Files& f) { return GetRZPInfo(C(f.rzp), -100, 0); }},
    {"GetRZPInfo: count still positions", RZP_ERR_SEEK_ENTRY,
     [](const Files& f) { return GetRZPInfo(C(f.rzp), -100, 3); }},
    {"GetRZPInfo: selector 6", RZP_ERR_SELECTOR, [](const Files& f) { return GetRZPInfo(C(f.rzp), 0, 6); }},
    {"GetRZPInfo: selector -1", RZP_ERR_SELECTOR, [](const Files& f) { return GetRZPInfo(C(f.rzp), 0, -1); }},
    {"ExpandToMemory: missing file", RZP_ERR_OPEN,
     [](const Files& f) { return ExpandToMemory(C(f.dir.Path("x")), 0, g_buffer); }},
    {"ExpandToMemory: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return ExpandToMemory(C(f.other), 0, g_buffer); }},
    {"ExpandToMemory: negative index", RZP_ERR_SEEK_ENTRY,
     [](const Files& f) { return ExpandToMemory(C(f.rzp), -30, g_buffer); }},
    {"ExpandToMemory: negative width", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       return ExpandToMemory(C(f.Patched("w.rzp", [](Bytes& b) { Set16(b, Entry(0) + 28, 0xFFF0); })), 0, g_buffer);
     }},
    {"ExpandToMemory: byte size below stride x height", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       // A row of 13 pixels is padded to 16 bytes, so six rows need 96 bytes. The entry claims 95,
       // one too few.
       return ExpandToMemory(C(f.Patched("s.rzp", [](Bytes& b) { Set32(b, Entry(0) + 44, 16 * 6 - 1); })), 0, g_buffer);
     }},
    {"ExpandToMemory: stream offset past the end", RZP_ERR_SEEK_STREAMS,
     [](const Files& f) {
       // Entry 1 starts at 16 + 2 x 768 + 64 = 1616, so its stream offset sits at 1648. An offset
       // equal to the file size would still be a position at the end; one more is the first that
       // lies outside.
       return ExpandToMemory(C(f.Patched("o.rzp", [](Bytes& b) { Set32(b, Entry(1) + 32, uint32_t(b.size()) + 1); })),
                             1, g_buffer);
     }},
    {"ExpandToMemory: control stream longer than the file", RZP_ERR_READ_CONTROL,
     [](const Files& f) {
       // With a length this close to 2^32, offset + length in 32 bits wraps to offset - 16 and
       // would seem to fit the file. A bounds check has to add in 64 bits or compare with the
       // bytes that remain.
       return ExpandToMemory(C(f.Patched("c.rzp", [](Bytes& b) { Set32(b, Entry(1) + 36, 0xFFFFFFF0u); })), 1,
                             g_buffer);
     }},
    {"ExpandToMemory: data stream longer than the file", RZP_ERR_READ_DATA,
     [](const Files& f) { return ExpandToMemory(C(f.Patched("d.rzp", [](Bytes& b) { b.pop_back(); })), 1, g_buffer); }},
    {"GetPaletteEntry: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return GetPaletteEntry(C(f.bmp), 0, g_buffer); }},
    {"GetPaletteEntry: negative index", RZP_ERR_SEEK_PALETTE,
     [](const Files& f) { return GetPaletteEntry(C(f.rzp), -1, g_buffer); }},
    {"GetPalEntryPE: missing file", RZP_ERR_OPEN,
     [](const Files& f) { return GetPalEntryPE(C(f.dir.Path("x")), 0, g_buffer); }},
    {"GetPalEntryPE: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return GetPalEntryPE(C(f.other), 0, g_buffer); }},
    {"GetPalEntryPE: negative index", RZP_ERR_SEEK_PALETTE,
     [](const Files& f) { return GetPalEntryPE(C(f.rzp), -2, g_buffer); }},
    {"GetBmpInfoHeader: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return GetBmpInfoHeader(C(f.bmp), 0, &g_info); }},
    {"GetBmpInfoHeader: negative index", RZP_ERR_SEEK_ENTRY,
     [](const Files& f) { return GetBmpInfoHeader(C(f.rzp), -40, &g_info); }},
    {"GetOrgName: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return GetOrgName(C(f.bmp), 0, g_name); }},
    {"GetOrgName: version 3", RZP_ERR_VERSION,
     [](const Files& f) { return GetOrgName(C(f.Patched("v.rzp", [](Bytes& b) { b[3] = '3'; })), 0, g_name); }},
    {"GetOrgName: negative index", RZP_ERR_SEEK_ENTRY,
     [](const Files& f) { return GetOrgName(C(f.rzp), -40, g_name); }},

    // Source bitmaps (CompressBmpFile and AddBmpToRZP read them alike).
    {"bitmap missing", RZP_ERR_BMP_OPEN,
     [](const Files& f) { return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.dir.Path("none.bmp")), 1); }},
    // Headers read past the end of a short file are zeros: a bit count of 0.
    {"bitmap file header cut", RZP_ERR_NOT_8BIT,
     [](const Files& f) {
       // The bit count belongs at offset 28, far behind these five bytes, so it counts as 0. The
       // signature is complete, which is why the result is not RZP_ERR_NOT_BITMAP.
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("cut.bmp", {'B', 'M', 1, 2, 3})), 1);
     }},
    {"bitmap of BM alone (append)", RZP_ERR_NOT_8BIT,
     [](const Files& f) {
       return AddBmpToRZP(C(f.rzp), C(f.Put("bm.bmp", {'B', 'M'})), 0, 1);
     }},
    {"not a bitmap", RZP_ERR_NOT_BITMAP,
     [](const Files& f) { return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.other), 1); }},
    {"not a bitmap (append)", RZP_ERR_NOT_BITMAP,
     [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.other), 0, 1); }},
    {"information header cut", RZP_ERR_BMP_INFO_HEADER,
     [](const Files& f) {
       Bytes b = ReadFile(f.bmp);
       // Keeps the 14 byte file header and half of the 40 byte information header. The bit count
       // at offset 28 survives the cut and still reads 8, so the outcome is the header error and
       // not RZP_ERR_NOT_8BIT as for the five byte file.
       b.resize(14 + 20);
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("i.bmp", b)), 1);
     }},
    {"core header (12 bytes)", RZP_ERR_BMP_INFO_HEADER,
     [](const Files& f) {
       Bytes b = ReadFile(f.bmp);
       Set32(b, 14, 12);
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("i.bmp", b)), 1);
     }},
    {"colour table cut", RZP_ERR_BMP_INFO_HEADER,
     [](const Files& f) {
       Bytes b = ReadFile(f.bmp);
       b.resize(14 + 40 + 500);
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("i.bmp", b)), 1);
     }},
    {"width beyond 16 bits", RZP_ERR_BMP_INFO_HEADER,
     [](const Files& f) {
       Bytes b = ReadFile(f.bmp);
       // The width at offset 18 has 32 bits in a bitmap but 16 signed bits in a container entry,
       // where 40000 would read back as -25536.
       Set32(b, 18, 40000);
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("i.bmp", b)), 1);
     }},
    {"4 bits per pixel", RZP_ERR_NOT_8BIT,
     [](const Files& f) { return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Bitmap("4.bmp", {4})), 1); }},
    {"24 bits per pixel (append)", RZP_ERR_NOT_8BIT,
     [](const Files& f) { return AddBmpToRZP(C(f.rzp), C(f.Bitmap("24.bmp", {24})), 0, 1); }},
    {"run-length compressed", RZP_ERR_BMP_COMPRESSED,
     [](const Files& f) {
       // The options are bit count and compression. They change header fields only: MakeBmp stores
       // the same plain rows, so the refusal rests on the compression field alone.
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Bitmap("rle.bmp", {8, 1})), 1);
     }},
    {"run-length compressed (append)", RZP_ERR_BMP_COMPRESSED,
     [](const Files& f) {
       return AddBmpToRZP(C(f.rzp), C(f.Bitmap("rle.bmp", {8, 1})), 0, 1);
     }},
    {"pixels cut", RZP_ERR_BMP_PIXELS,
     [](const Files& f) {
       Bytes b = ReadFile(f.bmp);
       b.pop_back();
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Put("p.bmp", b)), 1);
     }},
    {"image size below stride x height", RZP_ERR_BMP_PIXELS,
     [](const Files& f) {
       // The pixels are all present here and just the declared image size is short: 92 where six
       // rows of 16 need 96.
       return CompressBmpFile(C(f.dir.Path("n.rzp")), C(f.Bitmap("p.bmp", {8, 0, 16 * 6 - 4})), 1);
     }},

    // Containers being written.
    {"CompressBmpFile: folder missing", RZP_ERR_OPEN,
     [](const Files& f) { return CompressBmpFile(C(f.dir.Path("no/n.rzp")), C(f.bmp), 1); }},
    {"CompressBmpFile: over a folder", RZP_ERR_OPEN,
     [](const Files& f) { return CompressBmpFile(C(f.dir.dir()), C(f.bmp), 1); }},
    {"AddBmpToRZP: container missing", RZP_ERR_OPEN,
     [](const Files& f) { return AddBmpToRZP(C(f.dir.Path("none.rzp")), C(f.bmp), 0, 1); }},
    {"AddBmpToRZP: header cut", RZP_ERR_HEADER,
     [](const Files& f) {
       // Signature and version are right but the 16 byte header stops after six, so this counts as
       // a damaged container and not as a foreign file.
       return AddBmpToRZP(C(f.Put("h.rzp", {'R', 'Z', 'P', '2', 2, 0})), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return AddBmpToRZP(C(f.other), C(f.bmp), 0, 1); }},
    {"AddBmpToRZP: negative palette count", RZP_ERR_SEEK_PALETTE,
     [](const Files& f) {
       return AddBmpToRZP(C(f.Patched("p.rzp", [](Bytes& b) { Set16(b, 12, 0x8000); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: palette table cut", RZP_ERR_READ_PALETTE,
     [](const Files& f) {
       return AddBmpToRZP(C(f.Patched("p.rzp", [](Bytes& b) { Set16(b, 12, 60); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: directory cut", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       // 300 entries from offset 1552 would end at 20752. The count itself is valid, so only the
       // length of the file gives it away.
       return AddBmpToRZP(C(f.Patched("e.rzp", [](Bytes& b) { Set16(b, 14, 300); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: negative image count", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       return AddBmpToRZP(C(f.Patched("e.rzp", [](Bytes& b) { Set16(b, 14, 0xFFFF); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: directory full", RZP_ERR_WRITE_ENTRY,
     [](const Files& f) {
       // 32767 is the largest signed 16 bit count, so there is no room for another image. The file
       // is also far too short for that many entries; expecting this code rather than
       // RZP_ERR_READ_ENTRY pins down that the limit is checked before the old directory is read.
       return AddBmpToRZP(C(f.Patched("e.rzp", [](Bytes& b) { Set16(b, 14, 32767); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: old control stream past the end", RZP_ERR_READ_CONTROL,
     [](const Files& f) {
       return AddBmpToRZP(C(f.Patched("c.rzp", [](Bytes& b) { Set32(b, Entry(0) + 36, 1u << 30); })), C(f.bmp), 0, 1);
     }},
    {"AddBmpToRZP: old data stream past the end", RZP_ERR_READ_DATA,
     [](const Files& f) { return AddBmpToRZP(C(f.Patched("d.rzp", [](Bytes& b) { b.pop_back(); })), C(f.bmp), 0, 1); }},
    {"CreateBmpFile: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return CreateBmpFile(C(f.bmp), 0, C(f.dir.Path("o.bmp"))); }},
    {"CreateBmpFile: negative index", RZP_ERR_SEEK_ENTRY,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), -50, C(f.dir.Path("o.bmp"))); }},
    {"CreateBmpFile: negative height", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       return CreateBmpFile(C(f.Patched("h.rzp", [](Bytes& b) { Set16(b, Entry(1) + 30, 0x8000); })), 1,
                            C(f.dir.Path("o.bmp")));
     }},
    {"CreateBmpFile: negative palette index", RZP_ERR_SEEK_PALETTE,
     [](const Files& f) {
       return CreateBmpFile(C(f.Patched("p.rzp", [](Bytes& b) { Set32(b, Entry(1) + 24, 0xFFFFFF00u); })), 1,
                            C(f.dir.Path("o.bmp")));
     }},
    {"CreateBmpFile: stream offset past the end", RZP_ERR_SEEK_STREAMS,
     [](const Files& f) {
       return CreateBmpFile(C(f.Patched("o.rzp", [](Bytes& b) { Set32(b, Entry(0) + 32, 0x7FFFFFFF); })), 0,
                            C(f.dir.Path("o.bmp")));
     }},
    {"CreateBmpFile: control stream past the end", RZP_ERR_READ_CONTROL,
     [](const Files& f) {
       return CreateBmpFile(C(f.Patched("c.rzp", [](Bytes& b) { Set32(b, Entry(1) + 36, 5000); })), 1,
                            C(f.dir.Path("o.bmp")));
     }},
    {"CreateBmpFile: data runs out", RZP_ERR_READ_DATA,
     [](const Files& f) {
       // The file keeps all its bytes; only the declared data length of entry 1 is one short. Both
       // streams still fit in the file, so the shortage can show only while the pixels are
       // rebuilt.
       return CreateBmpFile(
           C(f.Patched("d.rzp", [](Bytes& b) { Set32(b, Entry(1) + 40, Get32(b, Entry(1) + 40) - 1); })), 1,
           C(f.dir.Path("o.bmp")));
     }},
    {"CreateBmpFile: folder missing", RZP_ERR_CREATE_OUTPUT,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), 0, C(f.dir.Path("no/o.bmp"))); }},
    {"CreateBmpFile: over a folder", RZP_ERR_CREATE_OUTPUT,
     [](const Files& f) { return CreateBmpFile(C(f.rzp), 0, C(f.dir.dir())); }},
    {"SetPaletteEntry: missing", RZP_ERR_OPEN,
     [](const Files& f) { return SetPaletteEntry(C(f.dir.Path("x")), 0, g_buffer); }},
    {"SetPaletteEntry: header cut", RZP_ERR_HEADER,
     [](const Files& f) {
       // Three right letters are enough to count as a container with a cut header; with only two,
       // as in a later row, the file is foreign.
       return SetPaletteEntry(C(f.Put("h.rzp", {'R', 'Z', 'P'})), 0, g_buffer);
     }},
    {"SetPaletteEntry: not a container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return SetPaletteEntry(C(f.other), 0, g_buffer); }},
    {"SetPaletteEntry: palette past the end of the file", RZP_ERR_SEEK_PALETTE,
     [](const Files& f) {
       // The header promises two palettes but one follows, so the file is 16 + 768 = 784 bytes
       // long and palette 1 would start exactly at its end.
       return SetPaletteEntry(C(f.Put("p.rzp", MakeContainer(RawContainer{'2', 2, 0, TestPalette(0), {}, {}}))), 1,
                              g_buffer);
     }},
    {"SetOrgName: missing", RZP_ERR_OPEN, [](const Files& f) { return SetOrgName(C(f.dir.Path("x")), 0, "a"); }},
    {"SetOrgName: header cut", RZP_ERR_HEADER,
     [](const Files& f) {
       return SetOrgName(C(f.Put("h.rzp", {'R', 'Z', 'P', '2'})), 0, "a");
     }},
    {"SetOrgName: not a container", RZP_ERR_NOT_CONTAINER, [](const Files& f) { return SetOrgName(C(f.bmp), 0, "a"); }},
    // A file shorter than the header that does not begin with the signature is no container.
    {"SetOrgName: short non-container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) {
       return SetOrgName(C(f.Put("s.rzp", {'B', 'M', 6})), 0, "a");
     }},
    {"SetPaletteEntry: short non-container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) {
       return SetPaletteEntry(C(f.Put("s.rzp", {'R', 'Z'})), 0, g_buffer);
     }},
    {"AddBmpToRZP: short non-container", RZP_ERR_NOT_CONTAINER,
     [](const Files& f) { return AddBmpToRZP(C(f.Put("s.rzp", {'x'})), C(f.bmp), 0, 1); }},
    {"SetOrgName: version 1", RZP_ERR_VERSION,
     [](const Files& f) { return SetOrgName(C(f.Patched("v.rzp", [](Bytes& b) { b[3] = '1'; })), 0, "a"); }},
    {"SetOrgName: entry past the end of the file", RZP_ERR_READ_ENTRY,
     [](const Files& f) {
       // Three entries are declared and none is stored. The file ends at 784, where the directory
       // would begin, so entry 1 at 848 has nothing to read.
       return SetOrgName(C(f.Put("e.rzp", MakeContainer(RawContainer{'2', 1, 3, TestPalette(0), {}, {}}))), 1, "a");
     }},
};

class Errors : public ::testing::TestWithParam<ErrorCase> {};

// Builds the files, runs one row and demands its exact code, so a call that fails for some other
// reason is caught too. The folder goes away with Files when the test ends, along with whatever
// the row put there.
TEST_P(Errors, GiveTheirCode) {
  Files f;
  const Bytes before = ReadFile(f.rzp);
  EXPECT_EQ(GetParam().call(f), GetParam().expected) << GetParam().what;
  // Whatever failed, the good container is as it was and no temporary file stayed behind.
  EXPECT_EQ(ReadFile(f.rzp), before);
  // A leading dot is taken as the mark of a temporary file. Comparing listings would not do,
  // because rows add files such as w.rzp to the folder.
  for (const std::string& name : ListDir(f.dir.dir())) EXPECT_NE(name[0], '.') << "left behind: " << name;
}

// Test names may hold letters, digits and underscores, but the row texts have spaces and colons,
// so the index serves as the name: the first row is case0. The text appears in the failure message
// instead.
INSTANTIATE_TEST_SUITE_P(Table, Errors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace
