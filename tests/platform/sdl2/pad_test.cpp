// Gamepads through the SDL backend: a virtual joystick plugged in, its buttons and stick read
// as the game's keys, pulled out again; the window's kept placement and the volume bar; an
// end signal ending the endless wait of an inactive window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sdl2/audio.h"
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

// Every input of the pad, through SDL's virtual joystick, against the key it gives with the
// default bindings: each button, both sticks in their four directions (the right stick gives
// nothing), both triggers. A swapped d-pad, a flipped stick axis or a trigger taken for the
// other is a failing row. Start gives its key when let go.
TEST_F(SdlPad, EveryButtonStickDirectionAndTriggerGivesItsKey) {
  PlatformUseExtConfig(ExtConfig{});
  ASSERT_TRUE(SDL_IsGameController(Plug())) << "the virtual pad has no controller mapping";
  enum Kind { Press, Axis };
  struct Case {
    const char* what;
    Kind kind;
    int id;
    int16_t value;   // axes: pushed to this value (a trigger rests at -32768, SDL's "not pressed")
    uint32_t key;    // the key it gives, 0 none
    bool onRelease;  // the key comes when the input is let go
  } cases[] = {
      {"A", Press, SDL_CONTROLLER_BUTTON_A, 0, vk::Return, false},
      {"B", Press, SDL_CONTROLLER_BUTTON_B, 0, vk::Escape, false},
      {"X", Press, SDL_CONTROLLER_BUTTON_X, 0, 'C', false},
      {"Y", Press, SDL_CONTROLLER_BUTTON_Y, 0, 'V', false},
      {"LB", Press, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, vk::Shift, false},
      {"RB", Press, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 'B', false},
      {"Back", Press, SDL_CONTROLLER_BUTTON_BACK, 0, vk::F1, false},
      {"Start", Press, SDL_CONTROLLER_BUTTON_START, 0, vk::Pause, true},
      {"d-pad up", Press, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, vk::Up, false},
      {"d-pad down", Press, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, vk::Down, false},
      {"d-pad left", Press, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, vk::Left, false},
      {"d-pad right", Press, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, vk::Right, false},
      {"left stick up", Axis, SDL_CONTROLLER_AXIS_LEFTY, -30000, vk::Up, false},
      {"left stick down", Axis, SDL_CONTROLLER_AXIS_LEFTY, 30000, vk::Down, false},
      {"left stick left", Axis, SDL_CONTROLLER_AXIS_LEFTX, -30000, vk::Left, false},
      {"left stick right", Axis, SDL_CONTROLLER_AXIS_LEFTX, 30000, vk::Right, false},
      {"right stick up", Axis, SDL_CONTROLLER_AXIS_RIGHTY, -30000, 0, false},
      {"right stick down", Axis, SDL_CONTROLLER_AXIS_RIGHTY, 30000, 0, false},
      {"right stick left", Axis, SDL_CONTROLLER_AXIS_RIGHTX, -30000, 0, false},
      {"right stick right", Axis, SDL_CONTROLLER_AXIS_RIGHTX, 30000, 0, false},
      {"left trigger", Axis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, 'Q', false},
      {"right trigger", Axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, vk::Space, false},
  };
  const std::vector<uint32_t> none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> key = c.key ? std::vector<uint32_t>{c.key} : none;
    if (c.kind == Press) {
      Button(SDL_GameControllerButton(c.id), true);
    } else {
      SDL_JoystickSetVirtualAxis(joystick_, c.id, c.value);
    }
    EXPECT_EQ(KeysDown(), c.onRelease ? none : key);
    if (c.key && !c.onRelease) {
      EXPECT_EQ(PlatformKeyHeld(int(c.key)), 1);
    }
    if (c.kind == Press) {
      Button(SDL_GameControllerButton(c.id), false);
    } else {
      const bool trigger = c.id == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.id == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      SDL_JoystickSetVirtualAxis(joystick_, c.id, trigger ? -32768 : 0);
    }
    EXPECT_EQ(KeysDown(), c.onRelease ? key : none);
    if (c.key) {
      EXPECT_EQ(PlatformKeyHeld(int(c.key)), 0);
    }
  }
}

// A Nintendo-style pad (layout = nintendo): its A is where a standard pad has B, so SDL's B
// button (the right one) is the pad's A and confirms; X and Y likewise.
TEST_F(SdlPad, TheNintendoLayoutSwapsAAndBAndXAndY) {
  ExtConfig c;
  c.padLayout = PadLayout::Nintendo;
  PlatformUseExtConfig(c);
  Plug();
  const std::pair<SDL_GameControllerButton, uint32_t> cases[] = {{SDL_CONTROLLER_BUTTON_A, vk::Escape},
                                                                 {SDL_CONTROLLER_BUTTON_B, vk::Return},
                                                                 {SDL_CONTROLLER_BUTTON_X, 'V'},
                                                                 {SDL_CONTROLLER_BUTTON_Y, 'C'}};
  for (auto [button, key] : cases) {
    SCOPED_TRACE(key);
    Button(button, true);
    EXPECT_EQ(KeysDown(), std::vector<uint32_t>{key});
    EXPECT_EQ(PlatformKeyHeld(int(key)), 1);
    Button(button, false);
    Messages();
  }
}

// The stick counts once pushed past half way, and is let go only nearer the centre.
TEST_F(SdlPad, TheStickPressesPastHalfWayAndReleasesNearerTheCentre) {
  PlatformUseExtConfig(ExtConfig{});
  Plug();
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -8000);
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 0);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Left});
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -14000);  // still held, no new press
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 1);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Messages();
  EXPECT_EQ(PlatformKeyHeld(vk::Left), 0);
}

// Start held with a shoulder button is the volume: neither the shoulder's key nor, when Start
// is let go, the pause (Start once sent the pause before the combination was seen).
TEST_F(SdlPad, StartWithAShoulderButtonChangesTheVolumeAndNeverPauses) {
  ExtConfig c;
  c.master = 100;
  PlatformUseExtConfig(c);
  Plug();
  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(KeysDown().empty());
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  std::vector<PlatformMessage> got = Messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, uint32_t(PM_VOLUME));
  EXPECT_EQ(PlatformExtConfig().master, 90);
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_TRUE(Messages().empty());
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  got = Messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, uint32_t(PM_VOLUME));
  EXPECT_EQ(PlatformExtConfig().master, 100);
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Messages();
  Button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_TRUE(Messages().empty());
  // The next Start alone pauses again.
  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(KeysDown().empty());
  Button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Pause});
}

// Alt+Enter is the window's (full screen): the game never sees Enter held for it, neither
// while Alt is down nor, after the toggle, until Enter is let go. Enter alone is held.
TEST_F(SdlPad, AltEnterIsNotEnterHeldForTheGame) {
  PlatformUseExtConfig(ExtConfig{});
  ASSERT_EQ(PlatformCreateWindow("Tarvelo2"), 1);
  Messages();
  // SDL's dummy driver has no keyboard: its key state is set here as a keyboard would.
  Uint8* state = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
  auto key = [&](SDL_Keycode sym, SDL_Scancode sc, bool down, uint16_t mod) {
    state[sc] = down ? 1 : 0;
    SDL_SetModState(SDL_Keymod(mod));
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, 0);
  EXPECT_EQ(KeysDown(), std::vector<uint32_t>{vk::Return});
  EXPECT_EQ(PlatformKeyHeld(vk::Return), 1);
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, false, 0);
  Messages();
  EXPECT_EQ(PlatformKeyHeld(vk::Return), 0);

  state[SDL_SCANCODE_LALT] = 1;
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_EQ(PlatformKeyHeld(vk::Return), 0);
  state[SDL_SCANCODE_LALT] = 0;
  SDL_SetModState(KMOD_NONE);
  Messages();
  EXPECT_EQ(PlatformKeyHeld(vk::Return), 0) << "Enter of Alt+Enter still held after Alt was let go";
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, false, 0);
  Messages();
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, 0);
  Messages();
  EXPECT_EQ(PlatformKeyHeld(vk::Return), 1);
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, false, 0);
  Messages();
  PlatformDestroyWindow();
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

// Without a sound device the player reads one line of ours saying the game plays without
// sound, not the sound library's own complaints (ALSA's lines about cards it cannot find),
// and not again at a second try.
TEST_F(SdlPad, NoSoundDeviceIsSaidOnceInOneLine) {
  struct Case {
    const char* driver;
    const char* device;
  } cases[] = {{"alsa", "hw:97"}, {"no-such-driver", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("AUDIODEV", c.device, 1);
    ::testing::internal::CaptureStderr();
    const int opened = PlatformSoundInit();
    PlatformSoundInit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (opened) {
      PlatformSoundShutdown();
      continue;  // this machine has such a device after all
    }
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    const std::string line = "the game plays without sound\n";
    const size_t at = said.find(line);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.rfind("olv2: no sound device could be opened (", at), 0u) << said;
    EXPECT_EQ(at + line.size(), said.size()) << "one line only: " << said;
    SdlSoundForgetSaid();
  }
  unsetenv("AUDIODEV");
}

// SIGTERM or SIGHUP while the window is inactive, when the frame loop waits for events without
// end: the signal itself ends the wait (SDL has no event of its own for either), and the close
// is the next message. A wait the signal cannot end hangs until the watchdog alarm ends the
// test program.
TEST_F(SdlPad, AnEndSignalEndsAnEndlessWait) {
  PlatformCatchEndSignals();
  Messages();
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::thread sender([signal] {
      usleep(100 * 1000);
      kill(getpid(), signal);
    });
    alarm(20);
    PlatformWaitMessage(0xFFFFFFFFu);
    alarm(0);
    sender.join();
    bool closed = false;
    for (const PlatformMessage& m : Messages()) closed = closed || m.type == PM_CLOSE;
    EXPECT_TRUE(closed);
  }
}

}  // namespace
