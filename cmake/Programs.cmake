# Each folder of apps/ is a program, and so is each folder of tools/ that holds C++.
add_custom_target(programs)

brim_folders(folders apps)
foreach(folder IN LISTS folders)
    cmake_path(GET folder FILENAME name)
    set(layer client)
    if(name STREQUAL "brim-server")
        set(layer localserver)
    endif()
    brim_executable(${name} ${folder} ${layer} Pch)
    brim_optimise_across_files(${name})
    brim_needs_assets(${name} ${layer})
    add_dependencies(programs ${name})
endforeach()

brim_folders(folders tools)
foreach(folder IN LISTS folders)
    cmake_path(GET folder FILENAME name)
    brim_executable(${name} ${folder} model Pch)
endforeach()

# The programs that play or answer match after match without drawing run on an allocator made for throughput. The
# drawn client keeps the C library's, whose memory it tunes (KeepLargeBlocksOutOfHeap), and the sanitizers bring
# their own.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    foreach(program brim-sim brim-server)
        if(TARGET ${program})
            target_link_libraries(${program} PRIVATE -Wl,--no-as-needed jemalloc -Wl,--as-needed)
        endif()
    endforeach()
endif()

if(TARGET brim-bench)
    target_link_libraries(brim-bench PRIVATE benchmark)
endif()

# For programs that start the local server, which they find beside themselves.
function(brim_needs_server target)
    if(TARGET ${target} AND TARGET brim-server)
        add_dependencies(${target} brim-server)
    endif()
endfunction()

brim_needs_server(brim)
foreach(program brim-bench brim-drive brim-sim)
    brim_needs_server(${program})
    target_link_libraries(${program} PRIVATE harness)
endforeach()
