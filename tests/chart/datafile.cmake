# The data-file readers are tested over the generated data file too.
target_compile_definitions(test_chart PRIVATE
  Y_DATA_FILE="${Y_PROGRAM_DIR}/YRT5004.DAT"
  Y_DATA_SOURCE_DIR="${Y_DATA_SOURCE_DIR}")
add_dependencies(test_chart ydatafile)
