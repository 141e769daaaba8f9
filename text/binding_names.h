// The key and button bindings as the game shows them (the controls help and the options'
// controls page): each action's label and the names of its keys and pad buttons, in the
// lettering of the current language.
#pragma once

#include <string>
#include <vector>

#include "platform/ext_config.h"

// The label of an action (the Japanese text, drawn in the current language through DrawText).
const char* ActionLabel(int action);
// A key or button name as drawn: Shift-JIS full-width capitals and digits ("ＥＮＴＥＲ",
// "１", "ＬＢ"), or in a language of the Latin faces the name Olv2Ext.ini writes ("Enter").
std::string InputDisplayName(int code);
// Names joined by "、" (", " in the Latin face), as many as fit in `width` pixels.
std::string JoinInputNames(const std::vector<std::string>& names, int width);

struct BindingRow {
  const char* label;
  std::string keys, pad;
};
// One row per action of `config`: its keys within `keysWidth` pixels, its pad buttons within
// `padWidth` (with the fixed Start+LB / Start+RB of the volume).
std::vector<BindingRow> BindingRows(const ExtConfig& config, int keysWidth, int padWidth);
