# The printer tests use the fake printers and PDF helpers of tests/support.
target_link_libraries(test_window PRIVATE ytest_printer)
