target_sources(test_chart PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/printer_pdf_util.cpp)
