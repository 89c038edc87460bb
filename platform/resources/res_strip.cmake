# Script mode (cmake -P): lays out an image strip as one SVG for rsvg-convert.
#   -DLAYOUT=<NAME.strip> -DCELLS=<folder of drawings> -DOUTPUT=<NAME.svg>
# The layout text, "#" starting a comment:
#   strip <columns> <rows>         the strip's size in cells of 24 x 24 pixels
#   <column> <row> <drawing>       cells/<drawing>.svg (22 x 22) in that cell
# A picture takes the cell at an odd column and its mask the cell to its right
# (black where the picture shows, white elsewhere); the picture's pixels are
# fully opaque or white, split at half coverage, inset by 1 pixel in the cell.
set(cell 24)
file(STRINGS "${LAYOUT}" lines)
set(columns 0)
set(rows 0)
set(body "")
set(number 0)
set(line_no 0)
foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^strip +([0-9]+) +([0-9]+)$")
    set(columns ${CMAKE_MATCH_1})
    set(rows ${CMAKE_MATCH_2})
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+) +([0-9]+) +([A-Za-z0-9_-]+)$")
    message(FATAL_ERROR "${LAYOUT}:${line_no}: expected \"<column> <row> <drawing>\"")
  endif()
  set(column ${CMAKE_MATCH_1})
  set(row ${CMAKE_MATCH_2})
  set(drawing ${CMAKE_MATCH_3})
  math(EXPR odd "${column} % 2")
  if(columns EQUAL 0 OR column LESS 1 OR column GREATER columns OR row LESS 1
     OR row GREATER rows OR odd EQUAL 0)
    message(FATAL_ERROR "${LAYOUT}:${line_no}: cell ${column},${row} outside the strip or not at an odd column")
  endif()
  set(file "${CELLS}/${drawing}.svg")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${LAYOUT}:${line_no}: no drawing ${file}")
  endif()
  file(READ "${file}" text)
  string(FIND "${text}" "<svg" open)
  string(FIND "${text}" "</svg>" close REVERSE)
  if(open LESS 0 OR close LESS open)
    message(FATAL_ERROR "${file}: no <svg> element")
  endif()
  string(SUBSTRING "${text}" ${open} -1 text)
  string(FIND "${text}" ">" start)
  math(EXPR start "${start} + 1")
  math(EXPR length "${close} - ${open} - ${start}")
  string(SUBSTRING "${text}" ${start} ${length} inner)
  # Ids of each drawing get its own prefix.
  set(id "c${number}")
  string(REPLACE "id=\"" "id=\"${id}_" inner "${inner}")
  string(REPLACE "url(#" "url(#${id}_" inner "${inner}")
  string(REPLACE "href=\"#" "href=\"#${id}_" inner "${inner}")
  math(EXPR x "(${column} - 1) * ${cell} + 1")
  math(EXPR y "(${row} - 1) * ${cell} + 1")
  string(APPEND body
    "<g filter=\"url(#opaque)\"><svg id=\"${id}\" x=\"${x}\" y=\"${y}\" width=\"22\" height=\"22\" viewBox=\"0 0 22 22\">${inner}</svg></g>\n"
    "<use href=\"#${id}\" x=\"${cell}\" filter=\"url(#mask)\"/>\n")
  math(EXPR number "${number} + 1")
endforeach()
if(columns EQUAL 0)
  message(FATAL_ERROR "${LAYOUT}: no \"strip <columns> <rows>\" line")
endif()
math(EXPR width "${columns} * ${cell}")
math(EXPR height "${rows} * ${cell}")
set(region "filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"${width}\" height=\"${height}\" color-interpolation-filters=\"sRGB\"")
file(WRITE "${OUTPUT}"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${width}\" height=\"${height}\" viewBox=\"0 0 ${width} ${height}\">\n"
  "<defs>\n"
  "<filter id=\"opaque\" ${region}><feComponentTransfer><feFuncA type=\"discrete\" tableValues=\"0 1\"/></feComponentTransfer></filter>\n"
  "<filter id=\"mask\" ${region}><feColorMatrix type=\"matrix\" values=\"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0\"/><feComponentTransfer><feFuncA type=\"discrete\" tableValues=\"0 1\"/></feComponentTransfer></filter>\n"
  "</defs>\n"
  "<rect width=\"${width}\" height=\"${height}\" fill=\"#fff\"/>\n"
  "${body}</svg>\n")
