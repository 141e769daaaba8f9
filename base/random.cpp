/*
 * Holds the generator's shared state, starting from 1 until reseeded.
 */
#include "base/random.h"

uint32_t RandomSeed = 1;
bool CaptionsDrawApart = false;
