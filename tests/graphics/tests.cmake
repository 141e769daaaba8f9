# Surfaces, clipped copies and colour keys, palette and fades, and blended drawing.
file(GLOB _graphics_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/graphics/*.cpp)
olv2_test(test_graphics ${_graphics_sources})
