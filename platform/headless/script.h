// Scripted input for headless runs.
//
// One command a line, `#` starts a comment:
//   clock MS               the virtual clock's value at start
//   FRAME down KEY         KEY goes down before frame FRAME (a key-down message; held from then on)
//   FRAME up KEY           KEY is released before frame FRAME
//   FRAME press KEY        a key-down message before frame FRAME, held during that frame only
//   wait TEXT              the following relative lines count from the frame after the one in
//                          which the game reported an event TEXT (a trace line equal to TEXT,
//                          or beginning with TEXT and a blank), e.g. `wait scene 4`, `wait goal`
//   +N down|up|press KEY   like FRAME, N frames after the last wait matched (+0: the next frame)
//   FRAME pointer X Y B    the mouse at (X, Y) of the picture with buttons B (0..3) held
//   FRAME clipboard TEXT   the clipboard holds TEXT from frame FRAME on: the rest of the line,
//                          `#` included, blanks around it dropped (none left: empty)
// Lines run in file order: a line waits until its frame has come, and so do all after it.
// KEY: a name of the key table (platform/keys.h: Enter, Escape, Left, Right, Up, Down, Shift,
// Space, Pause, Backspace, Tab, F1-F12, Minus, Equals, a letter A-Z, Digit0-Digit9, ...), a
// decimal virtual-key code, or a gamepad button: PadA PadB PadX PadY PadLB PadRB PadLT PadRT
// PadStart PadBack PadUp PadDown PadLeft PadRight.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class HeadlessScript {
 public:
  struct Item {
    enum Kind { Down, Up, Press, Wait, Pointer, Clipboard } kind = Down;
    bool relative = false;
    uint32_t frame = 0;  // absolute frame, or offset after the wait
    int vkey = 0;
    int x = 0, y = 0, buttons = 0;  // Pointer: where on the picture, and the buttons held
    std::string text;               // Wait: the event awaited; Clipboard: the text
    int line = 0;
  };
  // Parses script text; on a bad line returns false with "script line N: why".
  bool Parse(const std::string& text, uint32_t* clock, std::string* error);
  // Before frame `done + 1` runs: the key actions now due, in order.
  std::vector<Item> Due(uint32_t done);
  // An event the game reported during frame `frame`.
  void OnEvent(const std::string& text, uint32_t frame);
  // The wait the script is stuck on, if any (for a message when a run ends early).
  const Item* Waiting() const;
  bool Finished() const { return next_ >= items_.size(); }

 private:
  std::vector<Item> items_;
  size_t next_ = 0;
  uint32_t base_ = 0;  // first frame counted by relative lines
  bool matched_ = false;
  uint32_t matchedFrame_ = 0;
};

// The virtual-key code named by KEY (see above), or -1.
int HeadlessKeyFromName(const std::string& name);
