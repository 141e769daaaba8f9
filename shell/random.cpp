/*
 * Defines one global, unsigned 32-bit variable.
 */
#include "shell/random.h"

// Constant-initialised, so it holds 1 before dynamic initialisers run.
uint32_t RandomSeed = 1;
