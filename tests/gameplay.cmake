# Gameplay: persons and their animation, the father's control, the child, trucks and
# abductors, the field and its view, the goal and miss reports. Small towns made by the
# tests themselves; no data set needed.
file(GLOB _gameplay_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/*.cpp)
olv2_test(test_gameplay ${_gameplay_sources})

# A small town of the real data set played headless frame by frame (PNG frames with
# OLV2_GAMEPLAY_FRAMES=DIR).
olv2_test(test_gameplay_frames ${CMAKE_CURRENT_SOURCE_DIR}/gameplay_frames.cpp)
if(TARGET assets)
  add_dependencies(test_gameplay_frames assets)
endif()
