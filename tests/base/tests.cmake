# The base layer: the data-file wrapper, where the player's files go and the atomic writer
# (its temporaries and their clean-up, saves through links, filesystems without locks or
# permission bits, read-change-write under the folder's lock by several processes) (test_base), and the
# Shift-JIS conversion: the table against the system's CP932 conversion, SJ/SJA/SJW and the
# run-time converters; and texts SJ must refuse, each compiled and expected to fail.
olv2_test(test_base ${CMAKE_CURRENT_SOURCE_DIR}/base/datafile_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/base/save_folder_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/atomic_file_test.cpp)

add_executable(test_text_sjis ${CMAKE_CURRENT_SOURCE_DIR}/base/sjis_test.cpp)
# The converter is header-only; the test needs nothing of the game but the include root.
target_include_directories(test_text_sjis PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_text_sjis PRIVATE GTest::gtest_main)
olv2_warnings(test_text_sjis)
gtest_discover_tests(test_text_sjis TEST_PREFIX "text_sjis.")

foreach(_case no_code not_utf8 single_byte_wide)
  add_test(NAME text_sjis.refuses_${_case}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR}
            -DREFUSE_${_case} ${CMAKE_CURRENT_SOURCE_DIR}/base/sjis_refused.cpp)
endforeach()
set_tests_properties(text_sjis.refuses_no_code PROPERTIES PASS_REGULAR_EXPRESSION "character_has_no_shift_jis_code")
set_tests_properties(text_sjis.refuses_not_utf8 PROPERTIES PASS_REGULAR_EXPRESSION "text_is_not_valid_utf8")
set_tests_properties(text_sjis.refuses_single_byte_wide PROPERTIES PASS_REGULAR_EXPRESSION "single_byte_character_in_wide_text")
