# libFuzzer targets for librzp2: one per function that reads a container, a bitmap or
# caller memory (fuzz/rzp/fuzz_rzp.cpp, the function chosen by RZP_FUZZ_<name>), e.g.
#   build-fuzz/fuzz/fuzz_rzp_ExpandToMemory -max_total_time=60 CORPUS_DIR
foreach(fn GetRZPInfo ExpandToMemory GetPaletteEntry GetPalEntryPE GetBmpInfoHeader GetOrgName
           CreateBmpFile CompressBmpFile AddBmpToRZP CalcRZPSize SetPaletteEntry SetOrgName)
  olv2_fuzz_target(fuzz_rzp_${fn} SOURCES ${CMAKE_CURRENT_LIST_DIR}/rzp/fuzz_rzp.cpp LIBS rzp2
    DEFINES RZP_FUZZ_${fn}=1)
endforeach()
