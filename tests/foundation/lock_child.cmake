# A second instance for the instance lock tests.
add_executable(yapp_lock_child ${CMAKE_CURRENT_SOURCE_DIR}/helpers/lock_child.cpp)
target_link_libraries(yapp_lock_child PRIVATE yfoundation)
add_dependencies(test_foundation yapp_lock_child)
