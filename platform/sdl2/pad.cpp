// Gamepads: SDL_GameController with its built-in mappings. A button press becomes a key-down
// of the button's pad code; the shared platform layer turns that into the key the game
// expects, as it does for keys. The left stick and the triggers count as buttons once pushed
// past half way; the right stick is not used. Start is pressed when it is let go, unless a
// shoulder button was pressed while it was held (Start + LB / RB is the volume). Unplugging a pad tells the game
// (PM_PADREMOVED), which pauses play.
#include <map>

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sdl2/sdl2_ext.h"

namespace {

constexpr int kPressAt = 16000, kReleaseAt = 12000;  // axis values of 32767

// The axis-made buttons of one pad.
enum AxisButton { AxLeft, AxRight, AxUp, AxDown, AxLT, AxRT, kAxisButtons };
constexpr int kAxisPad[kAxisButtons] = {PadLeft, PadRight, PadUp, PadDown, PadLT, PadRT};

struct Pad {
  SDL_GameController* controller = nullptr;
  bool axisDown[kAxisButtons] = {};
  // Start is the volume's modifier with a shoulder button, so its own press is sent on its
  // release, and only when no shoulder button was pressed while it was held.
  bool startHeld = false, startChorded = false;
};

bool g_started = false;
std::map<SDL_JoystickID, Pad> g_pads;

// SDL names the face buttons by their place (A below, B to the right); a Nintendo-style pad
// has the letters the other way round, so with that layout its A (on the right) is PadA.
int PadFromButton(uint8_t b) {
  const bool swapped = PlatformExtConfig().padLayout == PadLayout::Nintendo;
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return swapped ? PadB : PadA;
    case SDL_CONTROLLER_BUTTON_B: return swapped ? PadA : PadB;
    case SDL_CONTROLLER_BUTTON_X: return swapped ? PadY : PadX;
    case SDL_CONTROLLER_BUTTON_Y: return swapped ? PadX : PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadLB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadRB;
    case SDL_CONTROLLER_BUTTON_START: return PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return PadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadRight;
    default: return -1;
  }
}

void Press(int button) { PlatformKeyPressed(kPadBase + button, false); }

// Moves the axis-made buttons of one axis; a button newly pushed is a press.
void OnAxis(Pad& pad, uint8_t axis, int value) {
  // `pushed` already holds the hysteresis: a held button is let go only nearer the centre.
  auto update = [&](int which, bool pushed) {
    if (pushed && !pad.axisDown[which]) Press(kAxisPad[which]);
    pad.axisDown[which] = pushed;
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      update(AxLeft, pad.axisDown[AxLeft] ? value < -kReleaseAt : value < -kPressAt);
      update(AxRight, pad.axisDown[AxRight] ? value > kReleaseAt : value > kPressAt);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      update(AxUp, pad.axisDown[AxUp] ? value < -kReleaseAt : value < -kPressAt);
      update(AxDown, pad.axisDown[AxDown] ? value > kReleaseAt : value > kPressAt);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      update(AxLT, pad.axisDown[AxLT] ? value > kReleaseAt : value > kPressAt);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      update(AxRT, pad.axisDown[AxRT] ? value > kReleaseAt : value > kPressAt);
      break;
    default: break;
  }
}

void Open(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (g_pads.count(id)) {
    SDL_GameControllerClose(c);  // already open (an added event for a pad opened at start)
    return;
  }
  g_pads[id].controller = c;
}

}  // namespace

void SdlPadStart() {
  if (g_started) return;
  // Pads are read once per pump of the backend (SdlPadUpdate), not inside each of SDL's own
  // event pumps: a wait for the next frame pumps twice more, and with a pad plugged in SDL
  // would otherwise wait in steps of a millisecond instead of sleeping until the window has
  // an event or the time is up.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  g_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The pads present now arrive as added events with the first update.
}

void SdlPadUpdate() {
  if (g_started) SDL_GameControllerUpdate();
}

void SdlPadStop() {
  for (auto& [id, pad] : g_pads) SDL_GameControllerClose(pad.controller);
  g_pads.clear();
  if (g_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_started = false;
}

void SdlExtEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = g_pads.find(e.cdevice.which); it != g_pads.end()) {
        SDL_GameControllerClose(it->second.controller);
        g_pads.erase(it);
        PlatformPadRemoved();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto it = g_pads.find(e.cbutton.which); it != g_pads.end()) {
        Pad& pad = it->second;
        const int b = PadFromButton(e.cbutton.button);
        if (b == PadStart) {
          pad.startHeld = true;
          pad.startChorded = false;
        } else if (b >= 0) {
          if (pad.startHeld && (b == PadLB || b == PadRB)) pad.startChorded = true;
          Press(b);
        }
      }
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (auto it = g_pads.find(e.cbutton.which); it != g_pads.end())
        if (PadFromButton(e.cbutton.button) == PadStart && it->second.startHeld) {
          it->second.startHeld = false;
          if (!it->second.startChorded) Press(PadStart);
        }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto it = g_pads.find(e.caxis.which); it != g_pads.end()) OnAxis(it->second, e.caxis.axis, e.caxis.value);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) SdlWindowRemember(w);
      break;
    default: break;
  }
}

int SdlPadHeld(int code) {
  if (code < kPadBase || code >= kInputCodeCount) return 0;
  const int button = code - kPadBase;
  for (const auto& [id, pad] : g_pads) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (PadFromButton(uint8_t(b)) == button &&
          SDL_GameControllerGetButton(pad.controller, SDL_GameControllerButton(b)))
        return 1;
    for (int a = 0; a < kAxisButtons; ++a)
      if (kAxisPad[a] == button && pad.axisDown[a]) return 1;
  }
  return 0;
}
