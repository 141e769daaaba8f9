# Benchmarks (not part of ctest): `make bench` prints one table of our measures beside their
# references (bench/table.cpp); the windowed CPU rows come from windowed_cpu.sh, the peak
# memory rows from peak_rss.sh.
file(GLOB _bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(olv2_bench ${_bench_sources})
target_link_libraries(olv2_bench PRIVATE olv2core platform_sdl2 platform_headless PNG::PNG)
target_compile_definitions(olv2_bench PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}"
  OLV2_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}" OLV2_BARE_WINDOW="$<TARGET_FILE:olv2_bare_window>")
add_dependencies(olv2_bench assets olv2 olv2_bare_window)
olv2_warnings(olv2_bench)
