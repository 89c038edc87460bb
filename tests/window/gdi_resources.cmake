# The bitmap resources the GDI wrapper tests load.
y_embed_resources(test_window WindowTestResources ${CMAKE_CURRENT_SOURCE_DIR}/data/res)
