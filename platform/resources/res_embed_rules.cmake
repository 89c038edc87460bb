# y_embed_resources(<target> <function> <root folder>)
# Embeds every PNG under <root>/<kind>/ into <target> as the table returned by
# yplat::<function>(count), regenerated when a file is added or changed.
function(y_embed_resources target function root)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/res_embed.cmake)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.png)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} -DROOT=${root}
      "-DFILES=${files}" -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
