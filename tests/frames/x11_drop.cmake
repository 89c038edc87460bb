# The drop test plays the other X client with the drag source of the platform tests.
find_package(X11 REQUIRED)
target_sources(test_frames_x11 PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/backend/x11/x11_peer.cpp)
target_include_directories(test_frames_x11 PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/backend/x11)
target_link_libraries(test_frames_x11 PRIVATE X11::X11)
