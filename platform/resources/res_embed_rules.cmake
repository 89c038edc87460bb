# y_embed_resources(<target> <function> <root folder> [GENERATED <build root> <file.png>...])
# Embeds every PNG under <root>/<kind>/ into <target> as the table returned by
# yplat::<function>(count), regenerated when a file is added or changed. An
# empty <root> globs nothing. GENERATED adds PNGs that rules of the same folder
# write under <build root>/<kind>/.
function(y_embed_resources target function root)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "GENERATED")
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/res_embed.cmake)
  set(files "")
  set(roots "")
  if(root)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.png)
    list(APPEND roots ${root})
  endif()
  if(arg_GENERATED)
    list(POP_FRONT arg_GENERATED generated_root)
    list(APPEND roots ${generated_root})
    list(APPEND files ${arg_GENERATED})
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} "-DROOTS=${roots}"
      "-DFILES=${files}" -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
