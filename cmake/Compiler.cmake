# One set of flags for every file, the precompiled headers and the compiler cache.
set(BRIM_FLAGS
    -std=c++20 -pthread -ffp-contract=off -fdebug-compilation-dir=. -gz=zstd
    -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-unused-parameter
    -DGLM_FORCE_CTOR_INIT= -DGLM_FORCE_LEFT_HANDED= -DGLM_ENABLE_EXPERIMENTAL=)
# Each object then holds its bitcode beside its machine code: the programs of apps/ are optimised across files from the
# first (see brim_optimise_across_files), everything else links the machine code as quickly as without it.
option(BRIM_LTO "Optimise the programs of apps/ across files" OFF)
if(BRIM_LTO)
    list(APPEND BRIM_FLAGS -flto=thin -ffat-lto-objects)
endif()
option(BRIM_SHARED_LAYERS "Link each layer as a shared library rather than into every program (see Layers.cmake)" OFF)
if(BRIM_SHARED_LAYERS)
    list(APPEND BRIM_FLAGS -fPIC)
endif()
# tools/profile counts where the programs of a release build spend their time. Compiled by those counts, the hot paths
# are laid out together and inlined more, the cold ones less. A function changed since the count, or another of the same
# name (each program's main), is compiled as if there were none, so a stale profile costs speed but never correctness.
set(BRIM_PROFILE "" CACHE FILEPATH "Counts written by tools/profile, for the compiler to optimise by")
if(BRIM_PROFILE)
    list(APPEND BRIM_FLAGS -fprofile-use=${BRIM_PROFILE} -Wno-profile-instr-out-of-date -Wno-profile-instr-unprofiled
         -Wno-backend-plugin)
endif()
# A function private to its file is counted under its file's name, which by default is the path that the compiler was
# given, and so the checkout's own folder: counted in one checkout, such a function would have no counts in a build of
# any other. By the file's name alone, counts taken anywhere serve every checkout; two such functions of one name in
# files of one name are told apart by their shape, or else share their counts, which costs speed, never correctness.
if(BRIM_PROFILE OR CMAKE_CXX_FLAGS MATCHES "-fprofile-generate")
    list(APPEND BRIM_FLAGS -mllvm -static-func-full-module-prefix=false)
endif()
add_compile_options(${BRIM_FLAGS})
include_directories(${PROJECT_SOURCE_DIR})
include_directories(SYSTEM ${THIRD_PARTY_INCLUDE_DIRS})
# Every program holds the whole game, and its line tables are most of its size: kept compressed, the tests of one build
# take a third of the disk, and debuggers and the sanitizers' symbolizer read them as they are.
add_link_options(-pthread -fuse-ld=mold -Wl,--compress-debug-sections=zstd)
if(NOT BRIM_SHARED_LAYERS)
    add_link_options(-Wl,--as-needed)
endif()

# These settings let one checkout use what another has compiled. How a precompiled header checks its files changes
# nothing that is compiled, so it is left out of the cache's keys. The cache keeps to CCACHE_MAXSIZE as it was when the
# build folder was made, 30 GB by default.
find_program(CCACHE ccache REQUIRED)
set(BRIM_CCACHE_MAXSIZE 30G)
if(DEFINED ENV{CCACHE_MAXSIZE})
    set(BRIM_CCACHE_MAXSIZE $ENV{CCACHE_MAXSIZE})
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1 CCACHE_DEPEND=1
    CCACHE_MAXSIZE=${BRIM_CCACHE_MAXSIZE}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_IGNOREOPTIONS=-fpch-validate-input-files-content ${CCACHE})

include(cmake/Precompile.cmake)
brim_precompile(Pch)
brim_precompile(TestPch)

# mold links the machine code of these objects and never reads their bitcode, so the programs optimised across files
# link with lld of the compiler's own version. Its cache keeps each file's optimised code for the next link, so a link
# after an edit optimises again only the files that the edit touches; the five programs take about 300 MB of it.
# The programs share most of their files, and so most of that code: they link one at a time, each on every core, so
# that each finds in the cache what the links before it optimised, where links side by side would each optimise all.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS optimise_across_files=1)
function(brim_optimise_across_files target)
    if(BRIM_LTO)
        target_link_options(${target} PRIVATE -flto=thin -ffat-lto-objects -fuse-ld=lld -Wl,--thinlto-jobs=all
            -Wl,--thinlto-cache-dir=${PROJECT_BINARY_DIR}/thinlto-cache -Wl,--thinlto-cache-policy=cache_size_bytes=1g)
        set_property(TARGET ${target} PROPERTY JOB_POOL_LINK optimise_across_files)
    endif()
endfunction()
