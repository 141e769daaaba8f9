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

 private:
  std::string kept_;
  bool capturing_ = false;
};
