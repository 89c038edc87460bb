# y_render_resources(<source root> <build root> <program var> <library var>)
# Rules that draw the SVG sources under <source root> into PNGs under
# <build root> with rsvg-convert, for y_embed_resources:
#   icon/NAME.svg                icon/NAME-16.png, -32, -48 and -256 (NAME-<size>.svg
#                                replaces the drawing at that size)
#   bitmap/NAME.strip            bitmap/NAME.png, an image strip (res_strip.cmake)
#                                of the drawings in bitmap/cells/
#   cursor/NAME@x,y.svg          cursor/NAME@x,y.png at the drawing's own size
# Sets <program var> to the icon and strip PNGs and <library var> to the cursors.
set(Y_ICON_SIZES 16 32 48 256)

function(y_render_svg source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${Y_RSVG_CONVERT} ${ARGN} -o ${output} ${source}
    DEPENDS ${source}
    COMMENT "Drawing ${output}"
    VERBATIM)
endfunction()

function(y_render_resources source build program_var library_var)
  find_program(Y_RSVG_CONVERT rsvg-convert REQUIRED)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/res_strip.cmake)
  set(program "")
  set(library "")

  file(GLOB icons CONFIGURE_DEPENDS ${source}/icon/*.svg)
  foreach(svg IN LISTS icons)
    get_filename_component(stem ${svg} NAME_WE)
    if(stem MATCHES "-[0-9]+$")
      continue()
    endif()
    file(MAKE_DIRECTORY ${build}/icon)
    foreach(size IN LISTS Y_ICON_SIZES)
      set(drawing ${svg})
      if(EXISTS ${source}/icon/${stem}-${size}.svg)
        set(drawing ${source}/icon/${stem}-${size}.svg)
      endif()
      set(png ${build}/icon/${stem}-${size}.png)
      y_render_svg(${drawing} ${png} -w ${size} -h ${size})
      list(APPEND program ${png})
    endforeach()
  endforeach()

  file(GLOB strips CONFIGURE_DEPENDS ${source}/bitmap/*.strip)
  file(GLOB cells CONFIGURE_DEPENDS ${source}/bitmap/cells/*.svg)
  foreach(layout IN LISTS strips)
    get_filename_component(stem ${layout} NAME_WE)
    file(MAKE_DIRECTORY ${build}/bitmap)
    set(svg ${build}/bitmap/${stem}.svg)
    add_custom_command(OUTPUT ${svg}
      COMMAND ${CMAKE_COMMAND} -DLAYOUT=${layout} -DCELLS=${source}/bitmap/cells -DOUTPUT=${svg}
        -P ${script}
      DEPENDS ${layout} ${cells} ${script}
      COMMENT "Laying out ${stem}"
      VERBATIM)
    set(png ${build}/bitmap/${stem}.png)
    y_render_svg(${svg} ${png})
    list(APPEND program ${png})
  endforeach()

  file(GLOB cursors CONFIGURE_DEPENDS ${source}/cursor/*.svg)
  foreach(svg IN LISTS cursors)
    get_filename_component(stem ${svg} NAME_WE)
    file(MAKE_DIRECTORY ${build}/cursor)
    set(png ${build}/cursor/${stem}.png)
    y_render_svg(${svg} ${png})
    list(APPEND library ${png})
  endforeach()

  set(${program_var} ${program} PARENT_SCOPE)
  set(${library_var} ${library} PARENT_SCOPE)
endfunction()
