// A folder of a test's own under the system's temporary folder, made fresh under an
// unpredictable name and removed with everything in it when the test is done:
//
//   TempFolder dir_{"scores"};                  // /tmp/olv2-scores-XXXXXX
//   WriteFile(dir_.At("Score.dat"), bytes);
//   EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"Score.dat"}));
//   dir_.Enter();                               // the current folder until it is removed
#pragma once

#include <string>
#include <vector>

class TempFolder {
 public:
  // Aborts the test program when no folder can be made (nothing could be tested).
  explicit TempFolder(const std::string& tag);
  // Goes back to the folder that was current before Enter, gives the owner back every right
  // a test took away inside (a read-only folder), and removes the folder.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string At(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder itself, sorted.
  std::vector<std::string> Names() const;
  // Makes it the current folder until it is removed.
  void Enter();

 private:
  std::string path_, before_;
};

// The whole of a file ("" when there is none), and a file made with exactly these bytes.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
