// The container library's fuzz harness: one input through one of its twelve functions.
#pragma once

#include <cstddef>
#include <cstdint>

enum class RzpFuzzFunction {
  GetRZPInfo,
  ExpandToMemory,
  GetPaletteEntry,
  GetPalEntryPE,
  GetBmpInfoHeader,
  GetOrgName,
  CreateBmpFile,
  CompressBmpFile,
  AddBmpToRZP,
  CalcRZPSize,
  SetPaletteEntry,
  SetOrgName,
};

int RzpFuzzOne(RzpFuzzFunction fn, const uint8_t* data, size_t size);
