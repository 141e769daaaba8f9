// Recordings: key presses and the pointer are kept as typed lines, and recordings that packed
// them into bits of a word (the first version's key presses, the pointer of earlier second
// version ones) still replay the same; the session's language and the clipboard texts it read
// are kept and replayed.
#include "platform/record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vk.h"

namespace {

class Recording : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    ReplayOpen("", nullptr);  // no replay left on
  }
  // Opens `text` as a recording; the messages before frame 1, or false with the error.
  bool Open(const std::string& text, std::vector<PlatformMessage>* messages, std::string* error = nullptr) {
    std::ofstream(path_) << text;
    if (!ReplayOpen(path_, error)) return false;
    PlatformMessage m;
    while (ReplayNextMessage(0, &m)) messages->push_back(m);
    return true;
  }
  const std::string path_ =
      (std::filesystem::temp_directory_path() / ("olv2-record-" + std::to_string(getpid()) + ".rec")).string();
};

TEST_F(Recording, BothVersionsGiveTheSameTypedKeyPresses) {
  // Enter; J bound to Confirm (its letter in bits 16-23); an auto-repeat of Left (bit 30);
  // Enter with bits 16-23 holding no letter A..Z (0xFF), which is no letter.
  const std::string v1 =
      "olv2-record 1\nM 0 2 1 0\nM 0 3 13 1\nM 0 3 13 4849665\nM 0 3 37 1073741825\nM 0 3 13 16711681\nF 1 1000020\n";
  const std::string v2 = "olv2-record 2\nM 0 2 1\nD 0 13 0 0\nD 0 13 74 0\nD 0 37 0 1\nD 0 13 0 0\nF 1 1000020\n";
  for (const std::string& text : {v1, v2}) {
    SCOPED_TRACE(text);
    std::vector<PlatformMessage> got;
    std::string error;
    ASSERT_TRUE(Open(text, &got, &error)) << error;
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].type, uint32_t(PM_ACTIVATEAPP));
    EXPECT_EQ(got[0].value, 1u);
    const struct {
      uint32_t key, letter;
      bool repeat;
    } keys[] = {{vk::Return, 0, false}, {vk::Return, 'J', false}, {vk::Left, 0, true}, {vk::Return, 0, false}};
    for (int i = 0; i < 4; ++i) {
      const PlatformMessage& m = got[size_t(i) + 1];
      EXPECT_EQ(m.type, uint32_t(PM_KEYDOWN)) << i;
      EXPECT_EQ(m.key, keys[i].key) << i;
      EXPECT_EQ(m.keyData.letter, keys[i].letter) << i;
      EXPECT_EQ(m.keyData.repeat, keys[i].repeat) << i;
    }
  }
}

// The pointer: a recording made before it had fields of its own packed it into an M line's
// value; both forms read back as the same typed pointer, and what a session records now is
// read back as it was.
TEST_F(Recording, PointerLinesOfBothFormsReadBackTheSameTypedPointer) {
  const struct { int x, y, buttons; } pointers[] = {{0, 0, 0}, {639, 479, 3}, {517, 10, 1}, {32, 451, 2}};
  std::string packed = "olv2-record 2\nM 0 2 1\n", typed = packed;
  for (const auto& p : pointers) {
    packed += "M 0 10 " + std::to_string(p.x | p.y << 10 | p.buttons << 20) + "\n";
    typed += "Q 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.buttons) + "\n";
  }
  ASSERT_TRUE(RecordOpen(path_ + ".made"));
  RecordMessage(0, PlatformMessage{PM_ACTIVATEAPP, 1});
  for (const auto& p : pointers) {
    PlatformMessage m{PM_POINTER};
    m.pointer = {p.x, p.y, p.buttons};
    RecordMessage(0, m);
  }
  RecordFrame(1, 1000020);
  ASSERT_TRUE(RecordClose());
  std::ifstream madeFile(path_ + ".made");
  const std::string made((std::istreambuf_iterator<char>(madeFile)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path_ + ".made");
  EXPECT_NE(made.find("Q 0 517 10 1\n"), std::string::npos) << made;
  for (const std::string& text : {packed + "F 1 1000020\n", typed + "F 1 1000020\n", made}) {
    SCOPED_TRACE(text);
    std::vector<PlatformMessage> got;
    std::string error;
    ASSERT_TRUE(Open(text, &got, &error)) << error;
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i + 1].type, uint32_t(PM_POINTER)) << i;
      EXPECT_EQ(got[i + 1].pointer.x, pointers[i].x) << i;
      EXPECT_EQ(got[i + 1].pointer.y, pointers[i].y) << i;
      EXPECT_EQ(got[i + 1].pointer.buttons, pointers[i].buttons) << i;
    }
  }
}

// The clipboard's texts as the session read them, in order, line breaks and backslashes too.
TEST_F(Recording, ClipboardReadsReplayInOrder) {
  const std::vector<std::string> texts = {"AEAQ2B", "", " two\nlines\\ #s=X\r", std::string(3000, 'K')};
  ASSERT_TRUE(RecordOpen(path_));
  RecordMessage(0, PlatformMessage{PM_ACTIVATEAPP, 1});
  for (const std::string& t : texts) RecordClipboard(t);
  RecordFrame(1, 1000020);
  ASSERT_TRUE(RecordClose());
  std::string error;
  ASSERT_TRUE(ReplayOpen(path_, &error)) << error;
  std::string got;
  for (const std::string& t : texts) {
    ASSERT_TRUE(ReplayClipboard(&got));
    EXPECT_EQ(got, t);
  }
  EXPECT_FALSE(ReplayClipboard(&got));
}

// The session's language: a replay shows the texts the session showed (captions of other
// lengths draw other random numbers); a recording without one is a Japanese session's.
TEST_F(Recording, TheSessionsLanguageIsReplayed) {
  std::vector<PlatformMessage> got;
  std::string error, code;
  ASSERT_TRUE(Open("olv2-record 2\nC \nL en\nM 0 2 1\nF 1 1000020\n", &got, &error)) << error;
  ASSERT_TRUE(ReplayLanguage(&code));
  EXPECT_EQ(code, "en");
  ASSERT_TRUE(Open("olv2-record 2\nM 0 2 1\nF 1 1000020\n", &got, &error)) << error;
  EXPECT_FALSE(ReplayLanguage(&code));
}

TEST_F(Recording, LinesOfTheOtherVersionAreDamaged) {
  const char* const damaged[] = {
      "olv2-record 2\nM 0 2 1 0\n",   // a version 1 message in a version 2 file
      "olv2-record 2\nM 0 3 13\n",    // a key press is a D line
      "olv2-record 2\nD 0 13 0 2\n",  // the repeat is 0 or 1
      "olv2-record 1\nD 0 13 0 0\n",  // no D lines in version 1
      "olv2-record 3\nM 0 2 1\n",     // an unknown version
      "olv2-record 1\nL en\n",        // no language in version 1
      "olv2-record 2\nL en\nL ja\n",  // one language a session
      "olv2-record 2\nL EN\n",        // codes are lower case
      "olv2-record 2\nL\n",
      "olv2-record 2\nL en gb\n",
      "olv2-record 2\nQ 0 640 0 0\n",     // the pointer stays on the picture
      "olv2-record 2\nQ 0 10 10 4\n",     // two buttons
      "olv2-record 2\nQ 0 10 10\n",       // the buttons missing
      "olv2-record 1\nQ 0 10 10 0\n",     // no Q lines in version 1
      "olv2-record 1\nM 0 10 1 0\n",      // nor a pointer in an M line
      "olv2-record 2\nM 0 10 4194304\n",  // a packed pointer with bits above the buttons
      "olv2-record 2\nM 0 10 1023\n",     // a packed x off the picture
      "olv2-record 2\nV a\\qb\n",         // an unknown escape
      "olv2-record 2\nV\n",               // the text comes after a blank
  };
  for (const char* text : damaged) {
    std::vector<PlatformMessage> got;
    std::string error;
    EXPECT_FALSE(Open(text, &got, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// A command line never holds a zero byte: a recording whose C line does is damaged (it could
// not be recorded again as it reads).
TEST_F(Recording, ACommandLineWithAZeroByteIsDamaged) {
  std::vector<PlatformMessage> got;
  std::string error;
  EXPECT_FALSE(Open(std::string("olv2-record 2\nC a\0b.tmq\nF 1 1000020\n", 36), &got, &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

}  // namespace
