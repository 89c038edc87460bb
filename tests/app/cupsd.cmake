# The print table over the tests' own CUPS scheduler; left out without libcups.
set(cupsd_print_test ${CMAKE_CURRENT_SOURCE_DIR}/ymywin_print_cupsd_test.cpp)
if(TARGET ytest_cupsd)
  target_link_libraries(test_app PRIVATE ytest_cupsd)
else()
  set_source_files_properties(${cupsd_print_test} PROPERTIES HEADER_FILE_ONLY TRUE)
endif()
