# The gallery window (shared by the headless and the X11 tests) and the X11
# end-to-end tests of the controls, which skip when DISPLAY is unset.
add_library(controls_gallery STATIC ${CMAKE_CURRENT_SOURCE_DIR}/gallery/controlsgallery.cpp)
target_link_libraries(controls_gallery PUBLIC ycontrols)
target_link_libraries(test_controls PRIVATE controls_gallery)

file(GLOB controls_x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/x11/*.cpp)
add_executable(test_controls_x11 ${controls_x11_sources})
target_include_directories(test_controls_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_controls_x11 PRIVATE controls_gallery GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_controls_x11 DISCOVERY_MODE PRE_TEST
  PROPERTIES ${Y_DISPLAY_TEST_PROPERTIES} TIMEOUT 90)
