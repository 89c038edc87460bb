# The portal request test plays the desktop's portal itself through libdbus, on a
# session bus of its own; without libdbus (the platform then asks no portal) its
# source is left out.
find_package(PkgConfig)
pkg_check_modules(TEST_DBUS IMPORTED_TARGET dbus-1)
set(portal_test ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/portal_request_test.cpp)
if(TEST_DBUS_FOUND)
  target_link_libraries(test_platform PRIVATE PkgConfig::TEST_DBUS)
  set_source_files_properties(${portal_test} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
else()
  set_source_files_properties(${portal_test} PROPERTIES HEADER_FILE_ONLY TRUE)
endif()
