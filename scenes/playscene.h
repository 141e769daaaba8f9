// The play scene: one attempt at one stage, as a small step machine run once per frame.
//
//   0  load the stage, the chosen child's figures, empty hands, fade in, start music 7
//   1  look around (arrow keys scroll the view) under "よ～い" until Enter is held
//   2  "よ～い" goes, "どん！" comes                      3  running, with the clock
//   4  "ゴ～ル！！" comes   5  ...and waits for Enter     6  to the stage-clear tally
//   7  a miss: to the continue offer without lives, else one life less and "ミス！"
//   8  "ミス！" comes, then the fade-out   9  the fade-out; then step 0 loads the stage afresh
//   10 paused under "ポ－ズ！" until P or Pause again
//
// Trace lines: "stage N" after every stage load, then "lives N" and "score N" with the values
// the attempt starts with, and again whenever either changes during the scene. Script
// events: "step N" whenever the step changes (sent at the end of the frame or key press that
// changed it, so a script's "+0" key reaches the first frame of the new step), "child X Y" /
// "father X Y" in the running frame in which the child / the father stands exactly on a
// cell other than the one last reported, walking on or not (their start cells are not
// reported; each stage load starts over).
#pragma once

#include <cstdint>

#include "game/play.h"
#include "platform/platform.h"

// The frame handler of ScenePlay.
void PlayFrame();
// The key handler of ScenePlay: the father's keys (PlayerInput), then the cheat words; the
// ending's word ends the attempt and hands over to the ending.
void PlayKey(uint32_t key, const KeyData& keyData);
// Puts the goal caption and the Return prompt into their vanishing phase (so the next goal
// brings them in anew) and the scene back to step 0.
void ResetPlayStep();
