# The built town sheets and tables (Bmp/Tiles.rzp, Dat/MapDat.dat, Dat/PsnAni.dat,
# Dat/ItemAni.dat), the palettes and colour tables (Bmp/Pal.rzp, Dat/Blend.pal), and the
# nearest-colour search they are built with.
add_executable(test_assets_town ${CMAKE_CURRENT_SOURCE_DIR}/assets_town.cpp)
target_include_directories(test_assets_town PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_assets_town PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_town PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
set_target_properties(test_assets_town PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_town)
if(TARGET assets)
  add_dependencies(test_assets_town assets)
endif()
gtest_discover_tests(test_assets_town TEST_PREFIX "assets_town.")
