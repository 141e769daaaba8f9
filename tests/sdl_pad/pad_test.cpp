// Gamepads through the SDL backend: a virtual joystick plugged in, its buttons and stick read
// as the game's keys, pulled out again; the window's kept placement and the volume bar.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sdl2/sdl2_ext.h"
#include "platform/vk.h"

namespace {

// The game's window: the newest one alive (the backend may open and close a probing window
// of its own before it).
SDL_Window* GameWindow() {
  for (uint32_t id = 64; id > 0; --id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

class SdlPad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char name[] = "olv2";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(PlatformStartWith(1, argv, nullptr, SdlBackend(), HeadlessBackend()), 1);
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    PlatformStop();
  }
  // Every message waiting now.
  std::vector<PlatformMessage> Messages() {
    std::vector<PlatformMessage> out;
    PlatformMessage m;
    while (PlatformPeekMessage() && PlatformGetMessage(&m)) out.push_back(m);
    return out;
  }
  std::vector<uint32_t> KeysDown() {
    std::vector<uint32_t> keys;
    for (const PlatformMessage& m : Messages())
      if (m.type == PM_KEYDOWN) keys.push_back(m.key);
    return keys;
  }
  // A pad with the standard buttons and axes; returns its device index.
  int Plug() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    Messages();  // the pad is opened with its added event
    return index;
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  SDL_Joystick* joystick_ = nullptr;
};

// First of the suite: the bar counts the volume keys of the whole process.
TEST_F(SdlPad, TheVolumeBarShowsAfterAVolumeKeyOnly) {
  std::vector<uint32_t> picture(640 * 480, 0xFF808080u);
  const std::vector<uint32_t> before = picture;
  SdlOverlayDraw(picture.data(), 640, 480);
  EXPECT_EQ(picture, before);
  PlatformVolumeStep(-3);
  SdlOverlayDraw(picture.data(), 640, 480);
  int lit = 0, changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = picture[size_t(y) * 640 + size_t(x)];
      if (p == before[0]) continue;
      ++changed;
      lit += p == 0xFFF0F0F0u;
      EXPECT_TRUE(x >= 480 && y < 60) << "outside the corner at " << x << ", " << y;
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(lit, 7 * 10 * 14);  // seven of ten cells at 70
}

TEST_F(SdlPad, ButtonsAndStickBecomeTheGamesKeys) {
  ASSERT_TRUE(SDL_IsGameController(Plug())) << "the virtual pad has no controller mapping";
  struct Case {
    SDL_GameControllerButton button;
    uint32_t key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, vk::Return},
      {SDL_CONTROLLER_BUTTON_B, vk::Escape},
      {SDL_CONTROLLER_BUTTON_X, 'C'},
      {SDL_CONTROLLER_BUTTON_Y, 'V'},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'B'},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, vk::Shift},
      {SDL_CONTROLLER_BUTTON_START, vk::Pause},
      {SDL_CONTROLLER_BUTTON_BACK, vk::F1},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, vk::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, vk::Down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Button(c.button, true);
    EXPECT_EQ(KeysDown(), std::vector<uint32_t>{c.key});
    EXPECT_EQ(PlatformKeyHeld(int(c.key)), 1);
    Button(c.button, false);
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_EQ(PlatformKeyHeld(int(c.key)), 0);
  }
  // Triggers and the left stick count once pushed past half way.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -8000);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Space});
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 0);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Left});
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 1);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -14000);  // still held, no new press
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 1);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Messages();
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 0);
  // Start held with a shoulder button is the volume, not the game's keys.
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Messages();
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(PlatformExtConfig().master, 90);
}

TEST_F(SdlPad, APadPulledOutIsReportedAndASecondPadWorksOn) {
  Plug();
  SDL_Joystick* first = joystick_;
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  joystick_ = SDL_JoystickOpen(second);
  Messages();
  SDL_JoystickClose(first);
  SDL_JoystickDetachVirtual(0);
  std::vector<PlatformMessage> got = Messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, uint32_t(PM_PADREMOVED));
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Return});
}

TEST_F(SdlPad, TheKeptWindowPlacementIsUsedUnlessLargerThanTheDesktop) {
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  ExtConfig c;
  c.hasWindow = true;
  c.width = desktop.w + 1;
  c.height = 500;
  c.sizeLine = 7;
  PlatformUseExtConfig(c);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(PlatformCreateWindow("Tarvelo2"), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Olv2Ext.ini line 7: a window of"), std::string::npos) << said;
  EXPECT_NE(said.find("larger than the desktop"), std::string::npos) << said;
  SDL_Window* w = GameWindow();
  ASSERT_NE(w, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_NE(width, c.width);
  PlatformDestroyWindow();

  c.width = 700;
  c.height = 520;
  c.fullscreen = false;
  PlatformUseExtConfig(c);
  ASSERT_EQ(PlatformCreateWindow("Tarvelo2"), 1);
  Messages();
  w = GameWindow();
  ASSERT_NE(w, nullptr);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 520);
  // A new size is kept for the next start.
  SDL_SetWindowSize(w, 800, 600);
  Messages();
  EXPECT_EQ(PlatformExtConfig().width, 800);
  EXPECT_EQ(PlatformExtConfig().height, 600);
}

// The SDL backend translates keys through the shared key table: each named key, pressed at
// each of its positions with the symbol SDL's default layout gives it there, arrives as the
// table's key (the volume keys as a volume change), auto-repeat and letter as their own fields.
TEST_F(SdlPad, EveryKeyOfTheTableArrivesAsItsOwnKey) {
  PlatformUseExtConfig(ExtConfig{});
  auto press = [](uint16_t usage, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = SDL_Scancode(usage);
    e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(usage));
    SDL_PushEvent(&e);
  };
  for (const KeyInfo& k : KeyTable()) {
    for (uint16_t usage : k.usage) {
      if (!usage) continue;
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(usage));
      press(usage, usage == k.usage[1]);
      const std::vector<PlatformMessage> got = Messages();
      ASSERT_EQ(got.size(), 1u);
      if (k.code == kVkVolumeDown || k.code == kVkVolumeUp) {
        EXPECT_EQ(got[0].type, uint32_t(PM_VOLUME));
        PlatformSetMasterVolume(100);
        continue;
      }
      EXPECT_EQ(got[0].type, uint32_t(PM_KEYDOWN));
      EXPECT_EQ(got[0].key, uint32_t(k.code));
      EXPECT_EQ(got[0].keyData.letter, k.code >= 'A' && k.code <= 'Z' ? uint32_t(k.code) : 0u);
      EXPECT_EQ(got[0].keyData.repeat, usage == k.usage[1]);
    }
  }
}

}  // namespace
