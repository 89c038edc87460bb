# The main window on a real X display, which skips when DISPLAY is unset.
file(GLOB app_x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/x11/*.cpp)
add_executable(test_app_x11 ${app_x11_sources})
target_link_libraries(test_app_x11 PRIVATE yapp GTest::gtest GTest::gtest_main)
add_dependencies(test_app_x11 ydatafile)
gtest_discover_tests(test_app_x11 DISCOVERY_MODE PRE_TEST
  PROPERTIES ${Y_DISPLAY_TEST_PROPERTIES} TIMEOUT 120)
# The long print on the display goes to the tests' own CUPS scheduler; left out without libcups.
target_link_libraries(test_app_x11 PRIVATE ytest_printer)
if(TARGET ytest_cupsd)
  target_link_libraries(test_app_x11 PRIVATE ytest_cupsd)
else()
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/x11/ymywin_x11_print_test.cpp
    PROPERTIES HEADER_FILE_ONLY TRUE)
endif()
