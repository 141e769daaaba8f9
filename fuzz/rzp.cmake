# libFuzzer targets for librzp2: one per function that reads a container, a bitmap or
# caller memory. The harness (fuzz/rzp/fuzz_rzp.cpp) is compiled once; each target's entry
# names its function. E.g.
#   build-fuzz/fuzz/fuzz_rzp_ExpandToMemory -max_total_time=60 CORPUS_DIR
add_library(fuzz_rzp_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/rzp/fuzz_rzp.cpp)
target_link_libraries(fuzz_rzp_harness PUBLIC fuzz_support rzp2)
target_compile_options(fuzz_rzp_harness PRIVATE -fsanitize=fuzzer)
olv2_warnings(fuzz_rzp_harness)
foreach(fn GetRZPInfo ExpandToMemory GetPaletteEntry GetPalEntryPE GetBmpInfoHeader GetOrgName
           CreateBmpFile CompressBmpFile AddBmpToRZP CalcRZPSize SetPaletteEntry SetOrgName)
  olv2_fuzz_target(fuzz_rzp_${fn} SOURCES ${CMAKE_CURRENT_LIST_DIR}/rzp/entry.cpp LIBS fuzz_rzp_harness
    DEFINES RZP_FUZZ_FUNCTION=${fn})
endforeach()
