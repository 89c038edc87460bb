# End-to-end tests of the X11 back end on a real display (Xvfb in tools/test);
# they skip when DISPLAY is unset. Also builds the demonstration program.
find_package(PNG REQUIRED)
find_package(X11 REQUIRED)
file(GLOB x11_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backend/x11/*.cpp)
add_executable(test_x11 ${x11_test_sources})
# Xlib's macros (Status, None, ...) would reach the next sources of a unity batch.
set_source_files_properties(${x11_test_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_link_libraries(test_x11 PRIVATE yplatform X11::X11 X11::Xfixes PNG::PNG GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_x11 DISCOVERY_MODE PRE_TEST PROPERTIES ${Y_DISPLAY_TEST_PROPERTIES} TIMEOUT 90)

add_executable(x11demo ${CMAKE_SOURCE_DIR}/tools/x11demo.cpp)
target_link_libraries(x11demo PRIVATE yplatform)
# The first-present stop is tried on the demonstration program, a process of its own.
add_dependencies(test_x11 x11demo)
y_embed_resources(test_x11 TestResources ${CMAKE_CURRENT_SOURCE_DIR}/data/res)
