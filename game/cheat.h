// Secret words typed during the play scene, and the purge the seventh one starts: after four
// seconds of captions every truck and visible abductor of the town vanishes, one every
// 300 ms, leaving a mark on its cell.
#pragma once

#include <cstdint>

constexpr int32_t kCheatWordCount = 7;
// The words in the order they are matched (the first one a key completes wins).
extern const char* const kCheatWords[kCheatWordCount];
// Letters of each word matched so far; kept across stages and scenes.
extern int16_t CheatProgress[kCheatWordCount];

// The purge. PurgeX/PurgeY: map pixel position of the last person removed (where the marker
// is drawn), kept across stages. Nothing here is reset by a stage load or a miss.
extern uint32_t PurgeActive;
extern uint32_t PurgeStart;
extern uint32_t PurgeLast;
extern int32_t PurgeX;
extern int32_t PurgeY;

// The purge's mark on the map (tile index) and its waits (milliseconds).
constexpr uint8_t kPurgeTile = 197;
constexpr uint32_t kPurgeCaptionMs = 4000;
constexpr uint32_t kPurgeIntervalMs = 300;

// The first word leads to the ending: it leaves the play scene, which CheatKey leaves to the
// scene (it frees the stage, puts the play scene back to its start and hands over).
constexpr int32_t kCheatWordEnding = 0;

// One key-down of the play scene (virtual-key code; letters are 'A'..'Z'). Each word advances
// when the key is its next letter and starts over at 0 otherwise (the key is then not tried
// as the word's first letter); the first word completed by the key takes effect (all but
// kCheatWordEnding here) and the words after it are left as they were. Returns the word's
// index 0..6, or -1.
int32_t CheatKey(uint32_t key);
// One frame of the purge (the running step calls it while PurgeActive is set).
void RunPurge();
// The marker over the field at (PurgeX, PurgeY) minus the scroll position (DrawField calls it
// while PurgeActive is set).
void DrawPurgeMarker();
