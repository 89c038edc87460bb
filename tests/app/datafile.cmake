# The main window's members read the generated data file.
add_dependencies(test_app ydatafile)
