# Programs find all three asset folders from their own place in bin/ (engine/assets/AssetFolders.h).
set(SOURCE_ASSETS ${PROJECT_SOURCE_DIR}/assets)
set(GENERATED_ASSETS ${PROJECT_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${GENERATED_ASSETS} ${PROJECT_BINARY_DIR}/stamps)
file(CREATE_LINK ${SOURCE_ASSETS} ${PROJECT_BINARY_DIR}/source-assets SYMBOLIC)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests/assets ${PROJECT_BINARY_DIR}/test-assets SYMBOLIC)

add_custom_target(assets ALL)
brim_needs_assets(assets everything)

# brim_generate(<name> COMMAND <program> <argument>... INPUTS <pattern>... [LAYER <layer>])
#
# Runs a command, from the project's root, that writes below ${GENERATED_ASSETS}; again whenever a file that matches
# INPUTS changes (patterns start at the root and take in sub-folders). The program is ${PYTHON}, or a C++ tool's name.
# LAYER is the lowest layer that reads the output (engine by default): programs below it do not wait for it.
function(brim_generate name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" LAYER "COMMAND;INPUTS")
    if(NOT arg_LAYER)
        set(arg_LAYER engine)
    endif()
    list(TRANSFORM arg_INPUTS PREPEND ${PROJECT_SOURCE_DIR}/)
    if(arg_INPUTS)
        file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${arg_INPUTS})
    endif()
    list(GET arg_COMMAND 0 program)
    if(TARGET ${program})
        list(APPEND inputs ${program})
    endif()
    set(stamp ${PROJECT_BINARY_DIR}/stamps/${name})
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${arg_COMMAND}
        COMMAND touch ${stamp}
        DEPENDS ${inputs}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Generating ${name}"
        VERBATIM)
    add_custom_target(generate-${name} DEPENDS ${stamp})
    add_dependencies(assets-${arg_LAYER} generate-${name})
endfunction()

file(GLOB_RECURSE generators CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.cmake)
foreach(generator IN LISTS generators)
    include(${generator})
endforeach()
