# A child process for the kernel tests (mutex names, inherited handles, hand-shake).
add_executable(kernel_child ${CMAKE_CURRENT_SOURCE_DIR}/kernel/helpers/kernel_child.cpp)
target_link_libraries(kernel_child PRIVATE yplatform)
add_dependencies(test_platform kernel_child)
