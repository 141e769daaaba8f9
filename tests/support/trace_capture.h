// The trace of a game run with --trace, taken from standard output:
//
//   TraceCapture trace;
//   trace.Start();
//   ... frames ...
//   for (auto& [frame, text] : trace.Take()) ...   // "frame N text" lines since the last Take
#pragma once

#include <string>
#include <utility>
#include <vector>

// Standard output captured while the game runs with --trace: lines "frame N text" are kept,
// anything else printed meanwhile (the test framework's own reports) goes on to the real output.
class TraceCapture {
 public:
  TraceCapture() = default;
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  ~TraceCapture() { Stop(); }

  // Forgets the lines kept and begins capturing.
  void Start();
  // Ends capturing; the trace lines printed so far are kept.
  void Stop();
  // The lines kept so far, as (frame, text without the "frame N " part); capturing goes on.
  std::vector<std::pair<int, std::string>> Lines();
  // Lines(), and forgets them.
  std::vector<std::pair<int, std::string>> Take();
  // The texts of Take() that begin with `prefix` (all of them for "").
  std::vector<std::string> TakeTexts(const std::string& prefix = "");

 private:
  std::string kept_;
  bool capturing_ = false;
};

// The texts of trace lines, without their frames.
std::vector<std::string> TraceTexts(const std::vector<std::pair<int, std::string>>& lines);
// How many of `lines` are `text`.
int CountOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& text);
// The frame of the first of `lines` that is `text`, or -1.
int FirstFrameOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& text);
