# The built fonts (Bmp/Font.rzp) and glyph tables (Dat/KanaTbl*.dat) against assets/glyphs.
add_executable(test_assets_glyphs ${CMAKE_CURRENT_SOURCE_DIR}/assets_glyphs.cpp)
target_include_directories(test_assets_glyphs PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/mkassets)
target_link_libraries(test_assets_glyphs PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_glyphs PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}"
                                                      OLV2_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
set_target_properties(test_assets_glyphs PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_glyphs)
if(TARGET assets)
  add_dependencies(test_assets_glyphs assets)
endif()
gtest_discover_tests(test_assets_glyphs TEST_PREFIX "assets_glyphs.")
