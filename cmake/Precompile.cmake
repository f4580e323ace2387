# Precompiles cmake/<name>.h. target_precompile_headers would put this checkout's path into every cache key; here
# ccache reads <name>.pch.sum, a hash of the preprocessed text, in place of the precompiled file.
#
# The hash is taken again at every build, and the header is precompiled again only when it changes: what the header is
# made of decides, not the times of the files. An update of the system may give its headers new times, older ones
# too, with or without new text; so the precompiled header also checks its files by their content where their times
# differ, and a header that the cache returns with the old times still serves.
set(BRIM_PCH_FLAGS -fpch-validate-input-files-content)

function(brim_precompile name)
    separate_arguments(preset_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
    file(RELATIVE_PATH header ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/cmake/${name}.h)
    set(compile ${CMAKE_CXX_COMPILER} ${preset_flags} ${BRIM_FLAGS} ${BRIM_PCH_FLAGS} -x c++-header ${header})
    add_custom_target(digest-${name}
        COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/digest ${name}.pch.sum ${compile} -E -dD
        BYPRODUCTS ${name}.pch.sum
        VERBATIM)
    # Every object depends on its precompiled header, so new counts compile everything again.
    add_custom_command(
        OUTPUT ${name}.pch
        COMMAND ${compile} -fpch-instantiate-templates -o ${name}.pch
        DEPENDS ${PROJECT_BINARY_DIR}/${name}.pch.sum ${BRIM_PROFILE}
        COMMENT "Precompiling ${name}.h"
        VERBATIM)
    add_custom_target(precompile-${name} DEPENDS ${name}.pch)
    add_dependencies(precompile-${name} digest-${name})
endfunction()

function(brim_use_precompiled target name)
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${PROJECT_BINARY_DIR}/${name}.pch)
    target_compile_options(${target} PRIVATE ${BRIM_PCH_FLAGS} -include-pch ${name}.pch)
    add_dependencies(${target} precompile-${name})
endfunction()
