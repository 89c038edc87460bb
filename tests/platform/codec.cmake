# The codec tests make some of their fixtures through the libraries themselves.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
target_link_libraries(test_platform PRIVATE JPEG::JPEG TIFF::TIFF GIF::GIF PNG::PNG
  PkgConfig::OPENJP2)
# Its library headers' macros stay out of the other sources of a unity batch.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/codec/codec_library_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
