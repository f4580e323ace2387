# One OBJECT library a folder (a static library would drop the types that register themselves), grouped into layers.
# tools/check_layers.py holds the same rules for includes.
set(MODEL_FOLDERS config cards playerdata matchsetup)

# The layers that a program of each layer is made of.
set(LAYERS_OF_engine engine)
set(LAYERS_OF_framework engine framework)
set(LAYERS_OF_model engine framework model)
set(LAYERS_OF_client engine framework model client)
set(LAYERS_OF_localserver engine framework model localserver)
set(LAYERS_OF_everything engine framework model client localserver)

foreach(layer IN LISTS LAYERS_OF_everything)
    add_library(layer-${layer} INTERFACE)
    add_custom_target(assets-${layer})
endforeach()

# Every program holds the whole of its layers, so that each of the many test programs is as large as the game. A build
# that only runs the tests can make each layer a shared library instead, which its programs load, and which loads the
# layers below it first. Such a build links without --as-needed (see Compiler.cmake), so that each layer is loaded even
# where a program calls nothing in it: its types register themselves as it loads.
if(BRIM_SHARED_LAYERS)
    foreach(layer IN LISTS LAYERS_OF_everything)
        add_library(brim-${layer} SHARED)
        set_target_properties(brim-${layer} PROPERTIES LINKER_LANGUAGE CXX LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
        set(below ${LAYERS_OF_${layer}})
        list(REMOVE_ITEM below ${layer})
        list(TRANSFORM below PREPEND brim-)
        target_link_libraries(brim-${layer} PRIVATE ${below} ${THIRD_PARTY_LIBRARIES})
        target_link_libraries(layer-${layer} INTERFACE brim-${layer})
    endforeach()
endif()

add_custom_target(check-layers ALL
    COMMAND ${PYTHON} ${PROJECT_SOURCE_DIR}/tools/check_layers.py
    COMMENT "Checking includes")

function(brim_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The sub-folders of `parent` that hold a source file, as paths from the root.
function(brim_folders out parent)
    file(GLOB_RECURSE folders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${parent}/*.cpp)
    list(FILTER folders INCLUDE REGEX "^${parent}/[^/]+/")
    list(TRANSFORM folders REPLACE "^(${parent}/[^/]+)/.*" "\\1")
    list(REMOVE_DUPLICATES folders)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(brim_layer_of out folder)
    string(REGEX MATCH "^[^/]+" layer ${folder})
    cmake_path(GET folder FILENAME name)
    if(layer STREQUAL "game" AND name IN_LIST MODEL_FOLDERS)
        set(layer model)
    elseif(layer STREQUAL "game")
        set(layer client)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Compiles `folder` as a target named after it (engine/core is engine-core), and adds its objects to `group`.
function(brim_library folder group precompiled)
    brim_sources(sources ${folder})
    if(sources)
        string(REPLACE "/" "-" target ${folder})
        add_library(${target} OBJECT ${sources})
        brim_use_precompiled(${target} ${precompiled})
        if(BRIM_SHARED_LAYERS AND group MATCHES "^layer-(.*)")
            target_sources(brim-${CMAKE_MATCH_1} PRIVATE $<TARGET_OBJECTS:${target}>)
        else()
            target_sources(${group} INTERFACE $<TARGET_OBJECTS:${target}>)
        endif()
    endif()
endfunction()

# Links all the sources of `folder` with `layer` and those below it, into bin/<name>.
function(brim_executable name folder layer precompiled)
    brim_sources(sources ${folder})
    add_executable(${name} ${sources})
    brim_use_precompiled(${name} ${precompiled})
    list(TRANSFORM LAYERS_OF_${layer} PREPEND layer- OUTPUT_VARIABLE layers)
    target_link_libraries(${name} PRIVATE ${layers} ${THIRD_PARTY_LIBRARIES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    add_dependencies(${name} check-layers)
endfunction()

function(brim_needs_assets target layer)
    list(TRANSFORM LAYERS_OF_${layer} PREPEND assets- OUTPUT_VARIABLE assets)
    add_dependencies(${target} ${assets})
endfunction()

foreach(top engine framework game)
    brim_folders(folders ${top})
    list(REMOVE_ITEM folders game/harness)
    foreach(folder IN LISTS folders)
        brim_layer_of(layer ${folder})
        brim_library(${folder} layer-${layer} Pch)
    endforeach()
endforeach()
brim_library(localserver layer-localserver Pch)

# The bot is test equipment, which only the programs that ask for it contain.
add_library(harness INTERFACE)
brim_library(game/harness harness Pch)
