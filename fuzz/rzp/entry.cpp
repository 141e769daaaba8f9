// The entry of fuzz_rzp_<name>: the harness with the function RZP_FUZZ_FUNCTION names.
#include "fuzz/rzp/fuzz_rzp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RzpFuzzOne(RzpFuzzFunction::RZP_FUZZ_FUNCTION, data, size);
}
