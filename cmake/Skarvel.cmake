# Helpers shared by every library, test and benchmark of the project.
#
# A library is the set of sources found under its folders; adding a file to a
# folder adds it to the library (the glob is re-checked at each build).

set(SKARVEL_SRC_DIR "${PROJECT_SOURCE_DIR}/Src")
set(SKARVEL_TESTS_DIR "${PROJECT_SOURCE_DIR}/Tests")

# Flags for our own code only; third-party headers come in as SYSTEM includes.
function(skarvel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off)
endfunction()

function(skarvel_collect_sources out_var)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.inl")
        list(APPEND files ${found})
    endforeach()
    list(SORT files)
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# skarvel_library(NAME DIRS <folders under Src> [DEPS <targets>] [PRIVATE_DEPS <targets>] [SOURCES <extra files>]
#                  [EXCLUDE <regex of files to leave out>])
function(skarvel_library name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
    set(dirs)
    foreach(d IN LISTS ARG_DIRS)
        list(APPEND dirs "${SKARVEL_SRC_DIR}/${d}")
    endforeach()
    skarvel_collect_sources(srcs ${dirs})
    if(ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    set(compiled ${srcs} ${ARG_SOURCES})
    list(FILTER compiled INCLUDE REGEX "\\.(cpp|c|cc)$")
    if(compiled)
        add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
        target_include_directories(${name} PUBLIC "${SKARVEL_SRC_DIR}")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        skarvel_warnings(${name})
    else()
        # A folder with headers only (or nothing yet) still gives a target to link.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${SKARVEL_SRC_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# skarvel_test(NAME [SERIAL] [PROCESSORS <n>] [MEMORY <GB> [HEAVY <gtest filter> <GB>]]
#              DIRS <folders under Tests> [DEPS <targets>])
# One GoogleTest executable; every test case becomes a ctest entry.
function(skarvel_test name)
    cmake_parse_arguments(ARG "SERIAL" "PROCESSORS;MEMORY" "DIRS;DEPS;SOURCES;HEAVY" ${ARGN})
    set(dirs)
    foreach(d IN LISTS ARG_DIRS)
        list(APPEND dirs "${SKARVEL_TESTS_DIR}/${d}")
    endforeach()
    skarvel_collect_sources(srcs ${dirs})
    set(compiled ${srcs} ${ARG_SOURCES})
    list(FILTER compiled INCLUDE REGEX "\\.(cpp|c|cc)$")
    if(NOT compiled)
        message(FATAL_ERROR "Test target ${name} has no sources under ${ARG_DIRS}")
    endif()
    add_executable(${name} ${srcs} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${SKARVEL_SRC_DIR}" "${SKARVEL_TESTS_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} TestSupport GTest::gtest GTest::gmock Threads::Threads)
    skarvel_warnings(${name})
    # The tests' own code needs no optimizer, and optimizing it took most of
    # a build's time; the code under test keeps its build's level. The
    # sanitized build keeps its level for the tests too: a test of the GUI's
    # lists built without it crashes in CEGUI's item removal there.
    if(NOT SKARVEL_SANITIZE)
        target_compile_options(${name} PRIVATE -O0)
    endif()
    # SERIAL: tests that start several copies of the game (up to four peers
    # and a playback) have ten minutes, as sanitized matches and a playback on
    # a loaded machine may need, and take two of ctest's parallel slots each
    # (PROCESSORS gives another count): their peers mostly wait for the
    # match's steps, and the slots follow the processor time they take, so
    # that the run is neither starved nor left idle. PROCESSORS: tests whose
    # processes take that many cores take as many slots, and five minutes.
    # Both kinds are long: their cost starts them first, beside the short
    # tests, rather than one after another at the end of the run. A test's
    # waits for its processes end 15 s before ctest's time-out
    # (SKARVEL_TEST_WAIT_SECONDS), so that it can tell what it waited for.
    set(timeout 120)
    set(serial)
    if(ARG_SERIAL)
        if(NOT ARG_PROCESSORS)
            set(ARG_PROCESSORS 2)
        endif()
        set(timeout 600)
        set(serial PROCESSORS ${ARG_PROCESSORS} COST 1000)
    elseif(ARG_PROCESSORS)
        set(timeout 300)
        set(serial PROCESSORS ${ARG_PROCESSORS} COST 500)
    endif()
    if(serial)
        math(EXPR waits "${timeout} - 15")
        target_compile_definitions(${name} PRIVATE SKARVEL_TEST_WAIT_SECONDS=${waits})
    endif()
    # MEMORY: tests whose processes take that many gigabytes at once in the
    # sanitized build (a sanitized copy of the game takes about 0.8 GB). The
    # sanitized run of the tests gives ctest the machine's memory as a
    # resource, so that the runs of several games at once do not together
    # take more than the machine has, where the kernel would kill one of
    # them; HEAVY names the tests that take another amount.
    set(filter)
    set(memory)
    if(ARG_MEMORY)
        set(memory RESOURCE_GROUPS "memory:${ARG_MEMORY}")
        if(ARG_HEAVY)
            list(GET ARG_HEAVY 0 heavy_filter)
            list(GET ARG_HEAVY 1 heavy_memory)
            set(filter TEST_FILTER "-${heavy_filter}")
            gtest_discover_tests(${name}
                DISCOVERY_TIMEOUT 120
                TEST_FILTER "${heavy_filter}"
                PROPERTIES TIMEOUT ${timeout} ${serial} RESOURCE_GROUPS "memory:${heavy_memory}"
                    ENVIRONMENT "SDL_VIDEODRIVER=dummy")
        endif()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 120
        ${filter}
        PROPERTIES TIMEOUT ${timeout} ${serial} ${memory} ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()

# skarvel_embed_data(<out var> FUNCTION <qualified name> ROOT <folder> PREFIX <key prefix>
#                    [FOLDERS <lower-case folders below ROOT, each ending in "/">])
# Generates a source defining FUNCTION(Sdk::CEmbeddedFileTable&), which
# registers every ".xml" file below ROOT (only those under FOLDERS when given)
# compressed with zlib, under PREFIX + its lower-case path. A missing ROOT
# gives an empty table.
function(skarvel_embed_data out_var)
    cmake_parse_arguments(ARG "" "FUNCTION;ROOT;PREFIX" "FOLDERS" ${ARGN})
    set(files)
    if(IS_DIRECTORY "${ARG_ROOT}")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${ARG_ROOT}/*")
        foreach(file_path IN LISTS found)
            file(RELATIVE_PATH relative "${ARG_ROOT}" "${file_path}")
            string(TOLOWER "${relative}" relative)
            if(NOT relative MATCHES "\\.xml$")
                continue()
            endif()
            set(wanted FALSE)
            if(NOT ARG_FOLDERS)
                set(wanted TRUE)
            endif()
            foreach(folder IN LISTS ARG_FOLDERS)
                string(FIND "${relative}" "${folder}" at)
                if(at EQUAL 0)
                    set(wanted TRUE)
                endif()
            endforeach()
            if(wanted)
                list(APPEND files "${file_path}")
            endif()
        endforeach()
    endif()
    list(SORT files)
    string(MAKE_C_IDENTIFIER "${ARG_FUNCTION}" identifier)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/EmbeddedData_${identifier}.cpp")
    add_custom_command(OUTPUT "${output}"
        COMMAND SkarvelEmbedData "${output}" "${ARG_FUNCTION}" "${ARG_ROOT}" "${ARG_PREFIX}" ${files}
        DEPENDS SkarvelEmbedData ${files}
        COMMENT "Compressing the data files of ${ARG_FUNCTION}"
        VERBATIM)
    set(${out_var} "${output}" PARENT_SCOPE)
endfunction()
