# The preview tests use the fake printers and PDF helpers of tests/support.
target_link_libraries(test_app PRIVATE ytest_printer)
