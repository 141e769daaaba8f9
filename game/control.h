// The father's control: held arrow keys and collecting once per frame, and the key presses
// of the play scene (hand slots, pause, giving up).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// fromKeyboard false (key 0, empty keyData): the father's per-frame control, from his update.
// fromKeyboard true: one key-down message of the play scene (key = virtual-key code).
void PlayerInput(uint32_t key, const KeyData& keyData, bool fromKeyboard);
// The keys the father's control reads as held: the player's (null), or while a town is
// measured (game/stage_slack.h) its replay's 256 flags by key code.
extern const bool* ReplayedKeysHeld;
// Acts on the father's front cell with the selected hand slot: puts down, closes a manhole
// with a lid, turns a sign or switches an object.
void UseItem();
// Takes what lies in the father's front cell into the (empty) selected hand slot.
void PickUpItem();
// The father's front cell; 0 when it falls outside the map.
int32_t FrontCell(int32_t* cx, int32_t* cy);
