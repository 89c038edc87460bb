# y_add_layer(<layer> [DEPS <lower layer targets>...] [EXCLUDE <subfolders>...])
# Builds every .cpp under the layer folder, except those in the excluded
# subfolders (a program's own sources), into the static library y<layer>.
function(y_add_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(y${layer} STATIC ${sources})
  # Under the sanitizers the libraries run at -O1: the tests and fuzz targets
  # spend their time there, and the test sources stay at -O0.
  if(Y_SANITIZE)
    target_compile_options(y${layer} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  if(Y_FUZZ)
    target_compile_options(y${layer} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_include_directories(y${layer} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(y${layer} PUBLIC ${ARG_DEPS})
endfunction()

# y_test_support(<target>)
# Gives a test program its private folders, and its own error log when it links
# the foundation layer (tests/CMakeLists.txt applies it to every test_* program).
function(y_test_support target)
  target_link_libraries(${target} PRIVATE ytest_env)
  # Batches of sources compile as one: file-local names must differ within a
  # program. g++ takes every source of a batch for a header and would warn on
  # fixtures in an anonymous namespace with their tests outside it.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${Y_UNITY_TESTS}
    UNITY_BUILD_BATCH_SIZE ${Y_UNITY_BATCH_SIZE})
  if(Y_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(NOT "yplatform" IN_LIST libraries)
    target_link_libraries(${target} PRIVATE ytest_errorlog)
  endif()
endfunction()

# y_add_layer_tests(<layer>)
# One GoogleTest program per test folder; *.cmake fragments in the folder add
# helper programs or extra tests.
function(y_add_layer_tests layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_executable(test_${layer} ${sources})
    target_link_libraries(test_${layer} PRIVATE y${layer} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${layer} PRIVATE
      Y_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      Y_TEST_OUT_DIR="${CMAKE_BINARY_DIR}/artifacts")
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${layer})
  endif()
  file(GLOB fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
endfunction()
