// The files the error tests share (rzp_errors_test.cpp, and rzp_errors_posix_test.cpp for the
// cases that need POSIX limits and links): a good two-image container, a good bitmap, a file
// that is neither, and a few crafted ones each case adds for itself.
#pragma once

#include <functional>
#include <string>

#include "rzp_fixture.h"

namespace rzptest {

struct Files {
  TempDir dir;
  std::string rzp = dir.Path("good.rzp");
  std::string bmp = dir.Path("good.bmp");
  std::string other = dir.Path("other.txt");
  Files() {
    WriteFile(bmp, MakeBmp(TestPicture(13, 6, 1), TestPalette(1)));
    WriteFile(other, Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(CompressBmpFile(rzp.c_str(), bmp.c_str(), 1), RZP_OK);
    EXPECT_EQ(AddBmpToRZP(rzp.c_str(), bmp.c_str(), 1, 1), RZP_OK);
  }
  std::string Put(const std::string& name, const Bytes& bytes) const {
    WriteFile(dir.Path(name), bytes);
    return dir.Path(name);
  }
  // The good container with one change.
  std::string Patched(const std::string& name, const std::function<void(Bytes&)>& change) const {
    Bytes b = ReadFile(rzp);
    change(b);
    return Put(name, b);
  }
  // A bitmap with the given options.
  std::string Bitmap(const std::string& name, const BmpOptions& o) const {
    return Put(name, MakeBmp(TestPicture(13, 6, 1), TestPalette(1), o));
  }
};

inline const char* C(const std::string& s) { return s.c_str(); }

}  // namespace rzptest
