// The controls help: F1 (or the pad's Back) shows the current key and button bindings over
// the picture of the current scene; the scene stands still while it is shown (its handler
// does not run, so the play clock does not move either) and any key or button closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/binding_names.h"

// Takes a key-down before the scene sees it: opens the help on F1, closes it on any key while
// it is shown. Returns true when the key was used here.
bool ControlsHelpKey(uint32_t key);
bool ControlsHelpShown();
// One frame of the help: the frozen scene picture with the bindings over it, flipped.
void ControlsHelpFrame();
// Releases the help's surfaces (shutdown, before the display goes).
void ControlsHelpRelease();
// The help's text lines: for each action its label (the Japanese text, drawn in the current
// language), its keys and its pad buttons as drawn: Shift-JIS full-width names, or ASCII
// names in a language of the Latin faces (tests read them).
using ControlsHelpRow = BindingRow;
std::vector<ControlsHelpRow> ControlsHelpRows();
