/*
 * Collects trace lines by capturing standard output through the test framework and splitting it.
 * Stop moves the captured lines that begin with "frame " into kept_ and reprints the others; Lines
 * parses kept_, and Take and TakeTexts also empty it.
 */
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

void TraceCapture::Start() {
  kept_.clear();
  testing::internal::CaptureStdout();
  capturing_ = true;
}

void TraceCapture::Stop() {
  // Lets the destructor call Stop after an explicit one: there is no capture left to read then.
  if (!capturing_) return;
  const std::string chunk = testing::internal::GetCapturedStdout();
  capturing_ = false;
  std::istringstream in(chunk);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0) kept_ += line + "\n";
    else std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}

std::vector<std::pair<int, std::string>> TraceCapture::Lines() {
  if (capturing_) {  // take what was printed so far and go on capturing
    Stop();
    testing::internal::CaptureStdout();
    capturing_ = true;
  }
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(kept_);
  std::string line;
  while (std::getline(in, line)) {
    int frame = 0, used = 0;
    // %n stores the characters read so far and does not add to the result: "frame 12 jump" gives
    // 1, frame 12 and used 9, leaving "jump". Without a number the line is skipped.
    if (std::sscanf(line.c_str(), "frame %d %n", &frame, &used) >= 1 && used > 0)
      lines.emplace_back(frame, line.substr(size_t(used)));
  }
  return lines;
}

std::vector<std::pair<int, std::string>> TraceCapture::Take() {
  std::vector<std::pair<int, std::string>> lines = Lines();
  kept_.clear();
  return lines;
}

std::vector<std::string> TraceCapture::TakeTexts(const std::string& prefix) {
  std::vector<std::string> out;
  // Take empties the store, so lines without the prefix are lost as well.
  for (auto& [frame, text] : Take())
    if (text.rfind(prefix, 0) == 0) out.push_back(std::move(text));
  return out;
}

std::vector<std::string> TraceTexts(const std::vector<std::pair<int, std::string>>& lines) {
  std::vector<std::string> out;
  for (const auto& [frame, text] : lines) out.push_back(text);
  return out;
}

int CountOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& text) {
  int n = 0;
  for (const auto& [frame, t] : lines) n += t == text;
  return n;
}

int FirstFrameOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& text) {
  for (const auto& [frame, t] : lines)
    if (t == text) return frame;
  return -1;
}
