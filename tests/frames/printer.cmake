# The printing tests share the PDF helpers of the platform tests.
target_sources(test_frames PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/printer_pdf_util.cpp)
