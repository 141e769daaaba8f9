#include "shell/controls_help.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/ext_config.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "shell/legend.h"
#include "text/glyph_draw.h"
#include "text/lines.h"
#include "text/texts.h"

namespace {

constexpr int kCellWidth = 19;  // small glyphs
constexpr int kLabelX = 34, kKeysX = 176, kPadX = 420, kRightEdge = 616;
constexpr int kTop = 12, kRowsY = 62, kRowHeight = 20;

const char* const kLabels[kActionCount] = {
    TX("うえ"),     TX("した"),         TX("ひだり"),         TX("みぎ"),         TX("むきをかえる"), TX("てもち１"),
    TX("てもち２"), TX("てもち３"),     TX("つかう"),         TX("ポ－ズ"),       TX("あきらめる"),   TX("けってい"),
    TX("もどる"),   TX("いちもじけす"), TX("そうさせつめい"), TX("おんりょう－"), TX("おんりょう＋"),
    nullptr,  // fast-forward: from the table of lines (text/lines.h)
};

const char* Label(int action) { return kLabels[action] ? kLabels[action] : Line(LineFastForward); }

// x of a text centred on the screen.
int Centred(const char* text) { return (640 - int(std::string(text).size() / 2) * kCellWidth) / 2; }

bool g_shown = false;
int g_page = 0;  // 0 the controls, 1 the objects, 2 the child's sight (shell/legend.h)
constexpr int kPages = 3;
Surface* g_saved = nullptr;  // the scene's picture while the help covers it
Surface* g_frame = nullptr;  // the help's border
Surface* g_panel = nullptr;  // and its dark ground

// A key or button name in the small glyphs: capitals and digits full-width.
std::string GlyphName(int code) {
  // These codes get fixed texts and return before the general conversion below, which would turn a
  // sign into a dot.
  switch (code) {
    case kVkVolumeDown: return SJW("－");
    case kVkVolumeUp: return SJW("＝");
    case vk::Escape: return SJW("ＥＳＣ");
    default: break;
  }
  std::string name = InputCodeName(code);
  if (code >= kPadBase) name.erase(0, 3);  // "PadLB" -> "LB"
  std::string utf8;
  for (char c : name) {
    // The cast to unsigned char keeps toupper within its valid range for bytes above 127.
    const unsigned ch = unsigned(std::toupper(static_cast<unsigned char>(c)));
    const unsigned wide = ch >= 'A' && ch <= 'Z'   ? 0xFF21 + (ch - 'A')
                          : ch >= '0' && ch <= '9' ? 0xFF10 + (ch - '0')
                                                   : 0x30FB;  // a dot for anything else
    // Each code chosen above needs exactly three UTF-8 bytes: "C" becomes 0xFF23, written as EF BC
    // A3. The result is then converted to Shift-JIS for the glyph functions.
    utf8 += char(0xE0 | (wide >> 12));
    utf8 += char(0x80 | ((wide >> 6) & 0x3F));
    utf8 += char(0x80 | (wide & 0x3F));
  }
  return sjis::FromUtf8(utf8);
}

// Names joined by "、", as many as fit in `cells` glyphs.
std::string JoinNames(const std::vector<std::string>& names, int cells) {
  std::string out;
  for (const std::string& n : names) {
    const std::string next = out.empty() ? n : out + SJW("、") + n;
    // A glyph takes two bytes, hence the halved size. The first name that does not fit ends the
    // list, even if a later one is shorter. An empty list gives an empty text.
    if (int(next.size() / 2) > cells) break;
    out = next;
  }
  return out;
}

void EnsureSurfaces() {
  if (!g_saved) g_saved = new Surface(640, 480, false);
  if (!g_frame) g_frame = new Surface(640 - 2 * (kLabelX - 18), 480 - 2 * (kTop - 2), false);
  if (!g_panel) g_panel = new Surface(g_frame->Width() - 4, g_frame->Height() - 4, false);
  // The darkest and the brightest colour of the scene's palette.
  int dark = 0, bright = 0, darkSum = 1 << 30, brightSum = -1;
  for (int i = 0; i < 256; ++i) {
    const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
    if (sum < darkSum) darkSum = sum, dark = i;
    if (sum > brightSum) brightSum = sum, bright = i;
  }
  ClearSurface(g_frame->Handle(), uint8_t(bright));
  ClearSurface(g_panel->Handle(), uint8_t(dark));
}

void CopyAll(Surface* from, Surface* to) {
  if (from && to) from->DrawPart(0, 0, DDRect{0, 0, 640, 480}, to->Handle(), false);
}

void Open() {
  if (!Canvas) return;
  EnsureSurfaces();
  CopyAll(Canvas, g_saved);
  g_shown = true;
  g_page = 0;
  PlatformTrace("help 1");
}

void Close() {
  CopyAll(g_saved, Canvas);
  g_shown = false;
  PlatformTrace("help 0");
}

}  // namespace

std::vector<ControlsHelpRow> ControlsHelpRows() {
  const ExtConfig& c = PlatformExtConfig();
  std::vector<ControlsHelpRow> rows;
  for (int a = 0; a < kActionCount; ++a) {
    std::vector<std::string> keys, pad;
    for (int k : c.keys[a]) keys.push_back(GlyphName(k));
    for (int b = 0; b < kPadButtonCount; ++b)
      if (c.padAction[b] == a) pad.push_back(GlyphName(kPadBase + b));
    // The pad's volume is Start with a shoulder button, whatever [pad] says.
    if (a == ActVolumeDown) pad.push_back(SJW("ＳＴＡＲＴ＋ＬＢ"));
    if (a == ActVolumeUp) pad.push_back(SJW("ＳＴＡＲＴ＋ＲＢ"));
    rows.push_back({Label(a), JoinNames(keys, (kPadX - kKeysX) / kCellWidth - 1),
                    JoinNames(pad, (kRightEdge - kPadX) / kCellWidth)});
  }
  return rows;
}

bool ControlsHelpShown() { return g_shown; }

bool ControlsHelpKey(uint32_t key) {
  if (g_shown) {
    // The help key turns the page (the legend follows the controls); any other key closes.
    if (key == uint32_t(vk::F1)) g_page = (g_page + 1) % kPages;
    else Close();
    return true;
  }
  if (key != uint32_t(vk::F1)) return false;
  Open();
  return g_shown;
}

void ControlsHelpFrame() {
  if (!Canvas) return;
  CopyAll(g_saved, Canvas);
  const DDRect frame{0, 0, g_frame->Width(), g_frame->Height()};
  const DDRect panel{0, 0, g_panel->Width(), g_panel->Height()};
  g_frame->DrawPart(kLabelX - 18, kTop - 2, frame, Canvas->Handle(), false);
  g_panel->DrawPart(kLabelX - 16, kTop, panel, Canvas->Handle(), false);
  if (g_page == 0) {
    DrawGlyphString(TX("そうさせつめい"), 0, Centred(TX("そうさせつめい")), kTop + 6);
    DrawGlyphString(TX("キ－ボ－ド"), 0, kKeysX, kTop + 30);
    DrawGlyphString(TX("パッド"), 0, kPadX, kTop + 30);
    int y = kRowsY + 8;  // 18 rows end above the foot
    for (const ControlsHelpRow& row : ControlsHelpRows()) {
      DrawGlyphString(row.label, 0, kLabelX, y);
      DrawGlyphString(row.keys.c_str(), 0, kKeysX, y);
      DrawGlyphString(row.pad.c_str(), 0, kPadX, y);
      y += kRowHeight;
    }
  } else {
    DrawLegendPage(g_page);
  }
  // The foot of every page: the help key turns the page, any other key closes.
  constexpr int kFootY = kRowsY + 18 * kRowHeight + 14;
  DrawGlyphString(Line(LineHelpNextPage), 0, kLabelX, kFootY);
  DrawGlyphString(TX("なにかおすと　もどります"), 0, kRightEdge - 12 * kCellWidth, kFootY);
  Canvas->DrawToBack(0, 0, false);
  FlipDisplay();
}

void ControlsHelpRelease() {
  delete g_saved;
  delete g_frame;
  delete g_panel;
  g_saved = g_frame = g_panel = nullptr;
  LegendRelease();
  g_shown = false;
}
