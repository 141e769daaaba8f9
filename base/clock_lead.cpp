/*
 * Holds the single shared copy of both clock variables, initially zero and not held.
 */
#include "base/clock_lead.h"

uint32_t ClockLead = 0;
HeldClockRecord HeldClock;
