# Builds the plug-in that the engine guide's section "Using the layout engine in your own plug-in"
# describes, from that text alone: its one cmake block becomes CMakeLists.txt, its one ld block
# EntryPoints.map and its one cpp block PluginProcessor.cpp, in a fresh folder beside nothing but the
# engine's folder. It is built as a plug-in ships, without the layout editor, as VST3 and LV2 only,
# and without optimisation (whether it builds does not depend on it), and fails unless:
#   - it configures and builds first time;
#   - the VST3 and the LV2 (with its manifest) are made;
#   - each of them exports its format's entry points and nothing else;
#   - the VST3 holds the engine's code and none of the layout editor's (as the engine leaves it out
#     with -DVANTOR_WITH_EDITOR=OFF).
# Run with -DGUIDE=<README.md> -DENGINE=<engine folder> -DBINARY=<folder> -DC_COMPILER=...
# -DCXX_COMPILER=... -DNM=<nm> [-DCCACHE=<ccache> -DCCACHE_BASEDIR=<folder>].
include("${CMAKE_CURRENT_LIST_DIR}/BuildProject.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/CheckLayoutEditorCode.cmake")

# text_after(TEXT MARKER OUTPUT MISSING): the text after the marker's first place; fails with the
# message MISSING when the text holds no marker.
function(text_after text marker output missing)
    string(FIND "${text}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${missing}")
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 rest)
    set(${output} "${rest}" PARENT_SCOPE)
endfunction()

file(READ "${GUIDE}" guide)
text_after("${guide}" "\n## Using the layout engine in your own plug-in\n" section
           "${GUIDE} has no section \"Using the layout engine in your own plug-in\"")
string(FIND "${section}" "\n## " sectionEnd)
if(NOT sectionEnd EQUAL -1)
    string(SUBSTRING "${section}" 0 ${sectionEnd} section)
endif()

# extract_block(LANGUAGE OUTPUT): the text of the section's one block fenced as ```LANGUAGE.
function(extract_block language output)
    set(opening "\n```${language}\n")
    text_after("${section}" "${opening}" rest "the plug-in section of ${GUIDE} has no ${language} block")
    string(FIND "${rest}" "\n```\n" closeAt)
    if(closeAt EQUAL -1)
        message(FATAL_ERROR "the ${language} block of ${GUIDE} does not end")
    endif()
    string(SUBSTRING "${rest}" 0 ${closeAt} body)
    string(SUBSTRING "${rest}" ${closeAt} -1 after)
    string(FIND "${after}" "${opening}" anotherAt)
    if(NOT anotherAt EQUAL -1)
        message(FATAL_ERROR "the plug-in section of ${GUIDE} has more than one ${language} block")
    endif()
    set(${output} "${body}\n" PARENT_SCOPE)
endfunction()

extract_block(cmake cmakeLists)
extract_block(ld versionScript)
extract_block(cpp processor)

file(REMOVE_RECURSE "${BINARY}")
set(source "${BINARY}/source")
set(build "${BINARY}/build")
file(WRITE "${source}/CMakeLists.txt" "${cmakeLists}")
file(WRITE "${source}/EntryPoints.map" "${versionScript}")
file(WRITE "${source}/PluginProcessor.cpp" "${processor}")

# The settings of this build: a build type of no flags (neither JUCE's nor CMake's optimisation or
# debug flags), two formats, no layout editor, and the compiler cache when there is one.
set(settings "${BINARY}/settings.cmake")
file(WRITE "${settings}" "set(CMAKE_BUILD_TYPE Unoptimised CACHE STRING \"\")\nset(MY_PLUGIN_FORMATS VST3 LV2 CACHE STRING \"\")\nset(VANTOR_WITH_EDITOR OFF CACHE BOOL \"\")\n")
if(CCACHE)
    # Clang records the time of the precompiled header's inputs in it, and a fresh folder writes
    # them anew: without this every unit that uses the engine's precompiled header misses the cache.
    if(CXX_COMPILER MATCHES "clang")
        file(APPEND "${settings}" "set(CMAKE_CXX_FLAGS \"-Xclang -fno-pch-timestamp\" CACHE STRING \"\")\n")
    endif()
    foreach(language C CXX)
        file(APPEND "${settings}" "set(CMAKE_${language}_COMPILER_LAUNCHER \"${CMAKE_COMMAND}\" -E env CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime CCACHE_NOHASHDIR=1 \"CCACHE_BASEDIR=${CCACHE_BASEDIR}\" \"${CCACHE}\" CACHE STRING \"\")\n")
    endforeach()
endif()

build_project("${source}" "${build}" "the plug-in of the engine guide" -C "${settings}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DVANTOR_ENGINE_DIR=${ENGINE}")

file(GLOB vst3 "${build}/*_artefacts/*/VST3/*.vst3/Contents/x86_64-linux/*.so")
file(GLOB lv2 "${build}/*_artefacts/*/LV2/*.lv2/*.so")
file(GLOB manifest "${build}/*_artefacts/*/LV2/*.lv2/manifest.ttl")
foreach(made vst3 lv2 manifest)
    list(LENGTH ${made} count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "the build made ${count} ${made} files, not one: ${${made}}")
    endif()
endforeach()

# check_exports(BINARY ENTRY_POINT...): the binary's dynamic symbol table defines exactly these.
function(check_exports binary)
    execute_process(COMMAND "${NM}" -D --defined-only "${binary}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${binary}")
    endif()

    string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
    set(exported "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^.* " "" name "${line}")
        list(APPEND exported "${name}")
    endforeach()
    list(SORT exported)
    set(expected ${ARGN})
    list(SORT expected)

    if(NOT exported STREQUAL expected)
        message(FATAL_ERROR "${binary} exports ${exported}, not ${expected}:\n${symbols}")
    endif()
endfunction()

check_exports("${vst3}" GetPluginFactory ModuleEntry ModuleExit)
check_exports("${lv2}" lv2_descriptor lv2ui_descriptor)

check_layout_editor_code("${vst3}" "${NM}" OFF)
