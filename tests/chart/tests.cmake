# The overlay tests draw the program's stitch textures from their parameter text.
target_link_libraries(test_chart PRIVATE ydatagen)
target_compile_definitions(test_chart PRIVATE Y_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
