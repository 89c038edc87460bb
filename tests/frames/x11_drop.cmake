# The drop test plays the other X client with the drag source of the platform tests.
find_package(X11 REQUIRED)
target_sources(test_frames_x11 PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/backend/x11/x11_peer.cpp)
target_include_directories(test_frames_x11 PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/backend/x11)
target_link_libraries(test_frames_x11 PRIVATE X11::X11)
# Xlib's macros would reach the next sources of a unity batch.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/platform/backend/x11/x11_peer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/x11/yappframe_x11_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
