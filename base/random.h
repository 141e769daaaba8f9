// The game's one pseudo-random generator, shared by the captions, the town's inhabitants and
// the setup's voice choice: seed = seed * 214013 + 2531011 (32-bit, wrapping), each draw
// yielding (seed >> 16) & 0x7FFF, a value 0..32767.
#pragma once

#include <cstdint>

extern uint32_t RandomSeed;

// While set (the town of a test play runs, or a replay measured in process), the captions draw
// from a generator of their own and reseed only that one, so that the town's draws follow
// from its seed and its own moves alone, whatever captions come and go over it.
extern bool CaptionsDrawApart;

inline void SeedRandom(uint32_t seed) { RandomSeed = seed; }

inline int32_t Random() {
  RandomSeed = RandomSeed * 214013u + 2531011u;
  return int32_t((RandomSeed >> 16) & 0x7FFF);
}
