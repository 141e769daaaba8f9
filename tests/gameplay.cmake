# Gameplay: persons and their animation, the father's control, the child, trucks and
# abductors, the field and its view, the goal and miss reports. Small towns made by the
# tests themselves; no data set needed.
file(GLOB _gameplay_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/*.cpp)
olv2_test(test_gameplay ${_gameplay_sources})
