// The high-score tables (one per level, six places each), their file "Score.dat", and the
// password line written after a name entry ("Password.txt").
#pragma once

#include <cstdint>

constexpr int32_t kHighScoreLevels = 3;
constexpr int32_t kHighScorePlaces = 6;
constexpr int32_t kNameLength = 4;
// InsertHighScore's answer for a score that stays out of the table.
constexpr int32_t kNotRanked = 7;
// Glyph of an empty name place, and the glyph of the letter key 'A' (key code + 133).
constexpr int16_t kNameEmptyGlyph = 5;
constexpr int32_t kNameLetterOffset = 133;

struct HighScoreEntry {
  int32_t score = 0;
  int16_t name[kNameLength] = {};  // glyphs of the small font
};

// [level][place], best score first. All zero until "Score.dat" is read.
extern HighScoreEntry HighScores[kHighScoreLevels][kHighScorePlaces];

// "Score.dat": the 18 entries, level 0 places 1-6, then level 1, then level 2; each entry
// 12 bytes: score (signed 32-bit little-endian), four 16-bit little-endian glyphs. 216 bytes.
constexpr uint32_t kScoreEntryBytes = 12;
constexpr uint32_t kScoreFileBytes = kScoreEntryBytes * kHighScoreLevels * kHighScorePlaces;
extern const char* const kScoreFile;     // "Score.dat"
extern const char* const kPasswordFile;  // "Password.txt"

// Reads "Score.dat" (start-up). A missing file leaves the tables as they are; a short file
// gives zeros for every byte it does not hold (a cut-off entry included); bytes past the
// 216th are ignored. Returns 1 when the whole table was read.
int LoadHighScores();
// Writes the table to "Score.dat" through a temporary file renamed over the old one
// (base/atomic_file.h), so a save that fails or is cut short keeps the previous file whole.
// Returns 1 when saved.
int SaveHighScores();
// Enters Run.score into the table of Run.level: the index 0..5 of its place, or kNotRanked
// when it is lower than the sixth score. An equal score goes behind the entries with that
// score, so a score equal to the sixth takes the sixth place's entry (its name is then
// replaced by the name entry). The new entry keeps the name its place held.
int32_t InsertHighScore();

// The name entry's insertion: Run.score enters the table of Run.level as "Score.dat" holds it
// now (another game on the same files may have saved a score since this one started), with
// `name`, and the table is saved at once, so that a ranked score is kept however the program
// ends. The table in memory becomes the one saved. Returns the place 0..5, or kNotRanked.
int32_t EnterHighScore(const int16_t name[kNameLength]);
// Gives the entry EnterHighScore made `name`, in the table as Score.dat holds it now, and
// saves it. Returns 1 when saved (0 as well when the entry is no longer in the table).
int RenameHighScore(const int16_t name[kNameLength]);
// The name entry is over: later saves no longer look for its entry.
void EndHighScoreEntry();

// The number of the password line for a name and a final score.
int32_t PasswordNumber(const int16_t name[kNameLength], int32_t score);
// Writes "PASSWORD = <n>" and CR LF to "Password.txt" for the name and score (creating or
// replacing the file, the way Score.dat is replaced). Returns 1 when written; 0 when the file
// cannot be written, which is not reported: the game goes on. (WritePasswordFile, for the
// name just entered, is the name entry's: scenes/nameentry.h.)
int WritePasswordLine(const int16_t name[kNameLength], int32_t score);
// The end of a name entry: the table is saved (the entry EnterHighScore made renamed in it,
// when there is one), and only when that succeeded is the password line of the name and
// score written, so that the two files never disagree. Returns 1 when both were written.
int SaveResult(const int16_t name[kNameLength], int32_t score);
