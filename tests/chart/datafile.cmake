# The data-file readers are tested over the generated data file too.
add_dependencies(test_chart ydatafile)
