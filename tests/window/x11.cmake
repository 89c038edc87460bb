# The window-layer demonstration: its windows (a library shared with the
# tests), the program, and its end-to-end test on a real display (Xvfb in
# tools/test; skipped when DISPLAY is unset).
add_library(ywindemo_windows STATIC ${CMAKE_SOURCE_DIR}/tools/ywindemo/ywindemo_windows.cpp)
target_link_libraries(ywindemo_windows PUBLIC ywindow)
add_executable(ywindemo ${CMAKE_SOURCE_DIR}/tools/ywindemo.cpp)
target_link_libraries(ywindemo PRIVATE ywindemo_windows)
target_link_libraries(test_window PRIVATE ywindemo_windows)

file(GLOB window_x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/x11/*.cpp)
add_executable(test_window_x11 ${window_x11_sources})
target_include_directories(test_window_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_window_x11 PRIVATE ywindemo_windows GTest::gtest GTest::gtest_main)
add_dependencies(test_window_x11 ywindemo)
gtest_discover_tests(test_window_x11 DISCOVERY_MODE PRE_TEST
  PROPERTIES ${Y_DISPLAY_TEST_PROPERTIES} TIMEOUT 90)
