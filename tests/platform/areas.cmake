# The tests of each area folder go into test_platform as well; backend/x11/ is the
# display-test program (x11.cmake) and kernel/helpers/ a child process (kernel_child.cmake).
file(GLOB_RECURSE area_test_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER area_test_sources INCLUDE REGEX "/")
list(FILTER area_test_sources EXCLUDE REGEX "^(backend/x11|kernel/helpers)/")
list(TRANSFORM area_test_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
target_sources(test_platform PRIVATE ${area_test_sources})
