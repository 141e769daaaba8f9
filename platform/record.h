// Recording and replaying a session at the seam between the game and the platform: the
// clock readings the game makes, the messages it receives and the keys held in each frame.
// A recording replayed headless gives the same frames, scenes and outcome.
//
// File (text, one record a line):
//   olv2-record 2
//   C TEXT             the session's command line (the test-play stage), backslash-escaped
//   L CODE             the language the session's texts started in ("ja", "en"): captions of
//                      other lengths draw other random numbers, so a replay takes it too
//   F N CLOCK          frame N ran when the frame clock read CLOCK
//   T VALUE            the game read the clock (in order)
//   P VALUE            the game asked whether a sound is playing (in order)
//   M N TYPE VALUE     a message other than a key press or the pointer delivered before
//                      frame N+1 (its PM_* number and value)
//   D N KEY LETTER R   a key press (PM_KEYDOWN) delivered before frame N+1: the game's key,
//                      the letter key pressed (0: none), 1 for an auto-repeat
//   Q N X Y BUTTONS    the pointer (PM_POINTER) delivered before frame N+1: its place on the
//                      picture and its buttons
//   V TEXT             the game read the clipboard (in order): its text, backslash-escaped
//   K N VK...          the keys held during frame N (written when it changes)
// Earlier recordings of version 2 kept the pointer as "M N 10 VALUE", x in bits 0-9 of the
// value, y in bits 10-19 and the buttons above: they are read as Q lines.
// Recordings of version 1 are read too: their messages are "M N TYPE W L", a key press with
// its letter in bits 16-23 of L and the auto-repeat in bit 30.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Recording (the windowed backend).
bool RecordOpen(const std::string& path);
// Ends the recording; false when any of it could not be written (a full disk).
bool RecordClose();
bool Recording();
void RecordTicks(uint32_t value);
void RecordSoundPlaying(int value);
void RecordFrame(uint32_t frame, uint32_t frameClock);
void RecordMessage(uint32_t frame, const PlatformMessage& m);
void RecordHeld(uint32_t frame, const uint8_t held[256]);
void RecordClipboard(const std::string& text);
void RecordCommandLine(const std::string& commandLine);
void RecordLanguage(const std::string& code);
void RecordFlush();

// Replaying (the headless backend). A recording that cannot have come from a session is
// refused: frames not numbered 1, 2, 3..., a frame clock that advances less than a frame's
// 20 ms, messages out of order, or the window left inactive while more frames follow.
bool ReplayOpen(const std::string& path, std::string* error);
// The recorded language; false when the recording holds none (made before it was kept, or
// version 1: those sessions were Japanese).
bool ReplayLanguage(std::string* code);
// The recorded command line; false when the recording holds none.
bool ReplayCommandLine(std::string* commandLine);
bool Replaying();
// The next clock reading of the recording; false when none is left.
bool ReplayTicks(uint32_t* value);
// The next recorded answer to "is this sound playing"; false when none is left.
bool ReplaySoundPlaying(int* value);
// The frame clock that makes frame `frame` run; false when the recording has no such frame.
bool ReplayFrameClock(uint32_t frame, uint32_t* value);
// The next recorded clipboard text; false when none is left.
bool ReplayClipboard(std::string* text);
// Messages recorded before frame `done + 1`, in order.
bool ReplayNextMessage(uint32_t done, PlatformMessage* m);
const uint8_t* ReplayHeld(uint32_t frame);
