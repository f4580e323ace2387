# One test program a folder of tests/, made of the layers that the folder it mirrors may use and their fixtures.
add_custom_target(tests)

foreach(layer IN LISTS LAYERS_OF_everything)
    add_library(support-${layer} INTERFACE)
    brim_library(tests/support/${layer} support-${layer} TestPch)
endforeach()
target_link_libraries(support-client INTERFACE harness)

# A program of many test files is run as several processes, so that no single one keeps the other cores waiting. The
# tests of tests/apps each run whole programs, many times over, so each of their files makes a process.
function(brim_add_shards name folder)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/tests/${folder}/*Test.cpp)
    list(LENGTH files count)
    if(folder STREQUAL "apps")
        math(EXPR last "${count} - 1")
    else()
        math(EXPR last "${count} / 4")
    endif()
    math(EXPR total "${last} + 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${total};GTEST_SHARD_INDEX=${shard}")
        # ctest starts the costliest first, so that the longest are not left running alone at the end; a build
        # that has run its tests before goes by their times instead.
        if(folder STREQUAL "apps")
            set_tests_properties(${name}.${shard} PROPERTIES COST 200)
        endif()
        # Two game clients that talk in real time, each a process of its own, want the machine to themselves.
        if(name STREQUAL "test-game-social")
            set_tests_properties(${name}.${shard} PROPERTIES RUN_SERIAL TRUE)
        endif()
    endforeach()
endfunction()

# Makes the tests of tests/<folder> a target named after it: tests/engine/core is test-engine-core.
function(brim_test folder layer)
    string(REPLACE "/" "-" name test-${folder})
    brim_executable(${name} tests/${folder} ${layer} TestPch)
    brim_needs_assets(${name} ${layer})
    if("model" IN_LIST LAYERS_OF_${layer} OR folder MATCHES "^framework/(server|frontend|presentation)$")
        brim_needs_server(${name})
    endif()
    list(TRANSFORM LAYERS_OF_${layer} PREPEND support- OUTPUT_VARIABLE support)
    target_link_libraries(${name} PRIVATE ${support} gmock gtest)
    add_dependencies(tests ${name})
    brim_add_shards(${name} ${folder})
endfunction()

brim_folders(top_folders tests)
list(REMOVE_ITEM top_folders tests/support tests/fuzz)
foreach(top IN LISTS top_folders)
    if(top MATCHES "^tests/(engine|framework|game)$")
        brim_folders(folders ${top})
        list(TRANSFORM folders REPLACE "^tests/(.*)" "\\1")
        foreach(folder IN LISTS folders)
            brim_layer_of(layer ${folder})
            brim_test(${folder} ${layer})
        endforeach()
    elseif(top STREQUAL "tests/localserver")
        brim_test(localserver localserver)
    else()
        cmake_path(GET top FILENAME folder)
        brim_test(${folder} everything)
    endif()
endforeach()

if(TARGET brim-drive)
    add_dependencies(test-apps brim brim-drive brim-sim)
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/journeys/*.drive)
    foreach(script IN LISTS scripts)
        cmake_path(GET script STEM name)
        add_test(NAME journey-${name} COMMAND
            ${PROJECT_SOURCE_DIR}/tools/run_journey $<TARGET_FILE:brim-drive> ${script} ${PROJECT_BINARY_DIR}/journeys/${name})
        # A live match against another client keeps to the session's clock, and so takes the longest.
        file(STRINGS ${script} live REGEX "^(opponent|await-opponent)")
        set(cost 0)
        if(live)
            set(cost 300)
        endif()
        set_tests_properties(journey-${name} PROPERTIES COST ${cost})
        # "# windows: 1024x768 ..." runs the same journey again at each of those window sizes.
        file(STRINGS ${script} windows REGEX "^# windows:")
        string(REGEX REPLACE "^# windows:" "" windows "${windows}")
        separate_arguments(windows UNIX_COMMAND "${windows}")
        foreach(window IN LISTS windows)
            add_test(NAME journey-${name}-${window} COMMAND ${PROJECT_SOURCE_DIR}/tools/run_journey
                $<TARGET_FILE:brim-drive> ${script} ${PROJECT_BINARY_DIR}/journeys/${name}-${window} --window ${window})
            set_tests_properties(journey-${name}-${window} PROPERTIES COST ${cost})
        endforeach()
        # "# seeds: 2 3" runs it again under each of those seeds, for a journey that must not rely on the default one.
        file(STRINGS ${script} seeds REGEX "^# seeds:")
        string(REGEX REPLACE "^# seeds:" "" seeds "${seeds}")
        separate_arguments(seeds UNIX_COMMAND "${seeds}")
        foreach(seed IN LISTS seeds)
            add_test(NAME journey-${name}-seed-${seed} COMMAND ${PROJECT_SOURCE_DIR}/tools/run_journey
                $<TARGET_FILE:brim-drive> ${script} ${PROJECT_BINARY_DIR}/journeys/${name}-seed-${seed} --seed ${seed})
            set_tests_properties(journey-${name}-seed-${seed} PROPERTIES COST ${cost})
        endforeach()
    endforeach()
endif()

# The precompiled headers outlive new times of the headers that they include, as an update of the system gives them.
add_test(NAME precompiled-header-new-times COMMAND ${PROJECT_SOURCE_DIR}/cmake/precompile_test ${CMAKE_CXX_COMPILER}
    "${CMAKE_CXX_FLAGS}" ${PROJECT_BINARY_DIR}/precompile-test)
