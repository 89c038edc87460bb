# The X11 end-to-end test of the main frame, which skips when DISPLAY is unset.
file(GLOB frames_x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/x11/*.cpp)
add_executable(test_frames_x11 ${frames_x11_sources})
target_include_directories(test_frames_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_frames_x11 PRIVATE yframes GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_frames_x11 DISCOVERY_MODE PRE_TEST
  PROPERTIES ${Y_DISPLAY_TEST_PROPERTIES} TIMEOUT 120)
