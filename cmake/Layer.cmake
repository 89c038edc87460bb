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
  # Under the sanitizers the libraries run at -O2: the tests and fuzz targets
  # spend their time there (clang compiles them at -O2 about as fast as at -O1),
  # and the test sources stay at -O0.
  if(Y_SANITIZE)
    target_compile_options(y${layer} PRIVATE $<$<CONFIG:Debug>:-O2>)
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
  if(Y_UNITY_TESTS)
    y_unity_batches(${target})
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(NOT "yplatform" IN_LIST libraries)
    target_link_libraries(${target} PRIVATE ytest_errorlog)
  endif()
endfunction()

# y_unity_batches(<target>)
# Compiles the target's sources in batches of Y_UNITY_BATCH_SIZE, each batch one
# generated source that includes them by their path in the source tree. (CMake's
# own unity build includes them by absolute path, which keys every object on the
# checkout's folder, so another clone of the tree would compile them again.)
# Batches compile as one: file-local names must differ within a program. Sources
# marked SKIP_UNITY_BUILD_INCLUSION, and generated ones, compile alone.
function(y_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch)
  set(batched)
  set(count 0)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE inside)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.cpp$" OR NOT inside OR generated OR skip)
      continue()
    endif()
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${path})
    string(APPEND batch "#include \"${name}\"\n")
    list(APPEND batched ${source})
    list(LENGTH batched size)
    math(EXPR full "${size} % ${Y_UNITY_BATCH_SIZE}")
    if(full EQUAL 0)
      y_write_batch(${target} ${binary_dir} ${count} "${batch}")
      math(EXPR count "${count} + 1")
      set(batch)
    endif()
  endforeach()
  if(batch)
    y_write_batch(${target} ${binary_dir} ${count} "${batch}")
  endif()
  if(batched)
    set_source_files_properties(${batched} TARGET_DIRECTORY ${target}
      PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  # g++ takes every source of a batch for a header and would warn on fixtures in
  # an anonymous namespace with their tests outside it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(y_write_batch target binary_dir index content)
  set(file ${binary_dir}/unity/${target}_${index}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
  target_sources(${target} PRIVATE ${file})
endfunction()

# y_add_layer_tests(<layer>)
# One GoogleTest program per test folder; *.cmake fragments in the folder add
# helper programs or extra tests.
function(y_add_layer_tests layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_executable(test_${layer} ${sources})
    target_link_libraries(test_${layer} PRIVATE y${layer} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${layer})
  endif()
  file(GLOB fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
endfunction()
