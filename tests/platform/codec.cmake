# The codec tests make some of their fixtures through the libraries themselves.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
target_link_libraries(test_platform PRIVATE JPEG::JPEG TIFF::TIFF GIF::GIF PNG::PNG
  PkgConfig::OPENJP2)
