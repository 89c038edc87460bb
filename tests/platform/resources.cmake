y_embed_resources(test_platform TestResources ${CMAKE_CURRENT_SOURCE_DIR}/data/res)
