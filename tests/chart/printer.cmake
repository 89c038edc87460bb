# The printing tests use the fake printers and PDF helpers of tests/support.
target_link_libraries(test_chart PRIVATE ytest_printer)
