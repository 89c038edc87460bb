# The program run through the entry by the hand-shake tests; the test resources
# (the cursors that stand in for the resource library's, a bitmap for the GDI
# wrappers).
add_executable(entry_child ${CMAKE_CURRENT_SOURCE_DIR}/helpers/entry_child.cpp)
target_link_libraries(entry_child PRIVATE ywindow)
add_dependencies(test_window entry_child)
y_embed_resources(test_window WindowTestResources ${CMAKE_CURRENT_SOURCE_DIR}/data/res)
