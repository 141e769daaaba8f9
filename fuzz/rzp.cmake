# libFuzzer targets for librzp2: one per function that reads a container, a bitmap or
# caller memory. They link the library's sources compiled once more with coverage and
# AddressSanitizer + UndefinedBehaviorSanitizer, so the fuzzer sees inside the library.
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOLV2_FUZZ=ON
#   build-fuzz/fuzz/fuzz_rzp_ExpandToMemory -max_total_time=60 CORPUS_DIR
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "the librzp2 fuzz targets need clang (CMAKE_CXX_COMPILER=clang++); they are left out")
else()
  set(RZP_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  file(GLOB RZP_FUZZ_LIBRARY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/rzp/src/*.cpp)
  add_library(rzp2_fuzz STATIC ${RZP_FUZZ_LIBRARY_SOURCES})
  target_include_directories(rzp2_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/rzp/include)
  target_compile_options(rzp2_fuzz PRIVATE -fsanitize=fuzzer-no-link ${RZP_FUZZ_FLAGS})
  olv2_warnings(rzp2_fuzz)

  foreach(fn GetRZPInfo ExpandToMemory GetPaletteEntry GetPalEntryPE GetBmpInfoHeader GetOrgName
             CreateBmpFile CompressBmpFile AddBmpToRZP CalcRZPSize SetPaletteEntry SetOrgName)
    add_executable(fuzz_rzp_${fn} ${CMAKE_CURRENT_LIST_DIR}/rzp/fuzz_rzp.cpp)
    target_compile_definitions(fuzz_rzp_${fn} PRIVATE RZP_FUZZ_${fn}=1)
    target_compile_options(fuzz_rzp_${fn} PRIVATE -fsanitize=fuzzer ${RZP_FUZZ_FLAGS})
    target_link_options(fuzz_rzp_${fn} PRIVATE -fsanitize=fuzzer ${RZP_FUZZ_FLAGS})
    target_link_libraries(fuzz_rzp_${fn} PRIVATE rzp2_fuzz)
    olv2_warnings(fuzz_rzp_${fn})
  endforeach()
endif()
