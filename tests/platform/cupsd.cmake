# The private-scheduler test prints through the tests' own cupsd; without libcups (the platform
# then prints to files only) its source is left out.
set(cupsd_test ${CMAKE_CURRENT_SOURCE_DIR}/print/printer_cupsd_test.cpp)
if(TARGET ytest_cupsd)
  target_link_libraries(test_platform PRIVATE ytest_cupsd)
  set_source_files_properties(${cupsd_test} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
else()
  set_source_files_properties(${cupsd_test} PROPERTIES HEADER_FILE_ONLY TRUE)
endif()
