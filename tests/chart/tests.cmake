# The overlay tests draw the program's stitch textures from their parameter text.
target_link_libraries(test_chart PRIVATE ydatagen)
