// Test play from the editor and from a stage link: the stage is held in memory (game/stage.h)
// and played from the setup scene as test play is (App.testPlay 2); the input of each
// attempt is recorded from the moment the town starts to run, and a won attempt becomes the
// stage's solution, in the script form of the shipped solutions (assets/stages/*/*.solution):
// the setup's answers for the child and speed chosen, then "wait step 3" and the key changes
// counted from it. A test play from the editor or a link starts every attempt with the
// random generator at the same seed, so that the recorded solution plays the same town when
// it is replayed (olv2 --headless --script SOLUTION --stage-link LINK). While the town runs,
// the game's clock is held to its frames (one frame interval each, base/clock_lead.h) and the
// captions draw apart from its generator (base/random.h): a real window's frames, which never
// come exactly 20 ms apart, play the same town as a headless replay and as the replay measured
// in process (game/stage_slack.h) that a won attempt's solution must pass to be kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hands over to test play of `stage` (a stage file image the game accepts); back in the
// editor when the player leaves (Escape), after a won attempt's tally or when the run ends.
void BeginEditorTestPlay(const std::vector<uint8_t>& stage);

// The entry the program's command line (--stage-link) and the browser's address (#s=...)
// call: decodes the link and opens test play of its stage straight away, with the editor
// behind it holding the stage (and the link's solution). False, with `error` the decoder's
// message, when the link is refused; nothing changes then.
bool OpenStageLinkPlay(const std::string& link, std::string* error);

// A pasted text's link: the text without blanks and line breaks, or, where it holds a page
// address with "#s=", what follows that up to the next '&'.
std::string LinkInPastedText(const std::string& text);

// True when a pasted text is a stage's text rather than a link: a line of it is one of the
// text form's block words (legend, map, tiles) or its title or time line.
bool LooksLikeStageText(const std::string& text);

// A paste (PM_PASTE) in the scene now: on the title or in the editor, a stage link on the
// clipboard opens in test play (in the editor as an edit that can be undone); in the editor a
// stage text is imported instead (EditorImportText); anything else is refused with a message
// of the scene's own. Other scenes take no paste.
void PasteStageLink();

// The play scene's calls while App.testPlay is 2: each frame before the step runs, and the
// Escape key (true when it was taken: the test play ends).
void TestPlayRecordFrame();
bool TestPlayLeaveKey(uint32_t key);
// The town of a test play stops being recorded and its clock and draws go back to the game's
// (the play scene calls it when play is left by a way of its own, such as the ending's word).
void TestPlayTownLeft();

// The solution script of the last won attempt (empty until one is won).
const std::string& TestPlaySolution();

// The script of an attempt: `events` are "+N down|up KEY" lines counted from "wait step 3".
std::string SolutionScript(int32_t child, int32_t speed, uint32_t frames, const std::vector<std::string>& events);
// The random seed every attempt of such a test play starts with.
constexpr uint32_t kTestPlaySeed = 0x5EED;
