# The main window's members read the generated data file.
target_compile_definitions(test_app PRIVATE Y_DATA_FILE="${Y_PROGRAM_DIR}/YRT5004.DAT")
add_dependencies(test_app ydatafile)
