# The session client test plays the session manager itself through libSM/libICE; without
# them (the platform then has no session client either) its source is left out.
find_package(X11)
set(session_test ${CMAKE_CURRENT_SOURCE_DIR}/backend/x11_session_test.cpp)
if(TARGET X11::SM AND TARGET X11::ICE)
  target_link_libraries(test_platform PRIVATE X11::SM X11::ICE)
  set_source_files_properties(${session_test} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
else()
  set_source_files_properties(${session_test} PROPERTIES HEADER_FILE_ONLY TRUE)
endif()
