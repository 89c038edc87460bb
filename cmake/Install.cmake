# cmake --install --prefix P: the program folder P/lib/tandrel (the program,
# its data file and read-me files, found beside the program's real path),
# P/bin/tandrel linking to it, the menu entry, MIME package and icons below
# P/share written by desktopfiles, and the palette credits and licences.
set(Y_INSTALL_PROGRAM_DIR lib/tandrel)
install(TARGETS tandrel RUNTIME DESTINATION ${Y_INSTALL_PROGRAM_DIR})
install(FILES ${Y_PROGRAM_DIR}/YRT5004.DAT ${Y_PROGRAM_DIR}/readme_e.txt
  ${Y_PROGRAM_DIR}/readme_j.txt DESTINATION ${Y_INSTALL_PROGRAM_DIR})
install(FILES ${Y_PROGRAM_DIR}/CREDITS.txt DESTINATION share/doc/tandrel)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\")
  file(CREATE_LINK ../${Y_INSTALL_PROGRAM_DIR}/tandrel \"\${root}/bin/tandrel\" SYMBOLIC)
  message(STATUS \"Installing: \${root}/bin/tandrel\")
  execute_process(COMMAND \"$<TARGET_FILE:desktopfiles>\" \"\${root}/share\"
    \"\${CMAKE_INSTALL_PREFIX}/bin/tandrel\" RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR \"The menu entry, MIME package or icons were not written\")
  endif()
  file(GLOB_RECURSE written LIST_DIRECTORIES false
    \"\${root}/share/applications/tandrel.desktop\" \"\${root}/share/mime/packages/qxeFile.xml\"
    \"\${root}/share/icons/hicolor/*/apps/tandrel.png\"
    \"\${root}/share/icons/hicolor/*/mimetypes/application-x-qxe.png\")
  foreach(path IN LISTS written)
    message(STATUS \"Installing: \${path}\")
  endforeach()
  # install_manifest.txt lists them, so that they go with the rest.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${root}/bin/tandrel\" \${written})
")
