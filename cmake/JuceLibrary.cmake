# Compiles the JUCE modules once, into one static library that the program and every test binary link.
# The modules are linked PRIVATE so their sources land here only; their include directories and
# compile definitions are re-exported so consumers see the same configuration.

# Our fixes to JUCE, kept as patch files in patches/ and named after the module they change. At
# configure time each patched module is copied from JUCE_MODULES_DIR into the build folder and patched
# there; the library compiles the copy and its headers come first on the include path, so every unit
# sees one version of the module. The system's modules are never written to.
find_program(VRX50_PATCH_PROGRAM patch REQUIRED)
set(VRX50_PATCHED_JUCE_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched/modules")
set(VRX50_PATCHED_JUCE_MODULES juce_core juce_events juce_gui_basics juce_graphics juce_gui_extra)

foreach(module IN LISTS VRX50_PATCHED_JUCE_MODULES)
    file(GLOB patchFiles CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/patches/${module}-*.patch")
    list(SORT patchFiles)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patchFiles})

    # The copy is made again only when the patches or the system module changed since it was made.
    file(GLOB_RECURSE moduleFiles LIST_DIRECTORIES false "${JUCE_MODULES_DIR}/${module}/*")
    list(SORT moduleFiles)
    set(fingerprint "${JUCE_MODULES_DIR}/${module}")
    foreach(sourceFile IN LISTS moduleFiles patchFiles)
        file(SHA1 "${sourceFile}" fileHash)
        string(APPEND fingerprint "\n${sourceFile} ${fileHash}")
    endforeach()

    set(copyDir "${VRX50_PATCHED_JUCE_MODULES_DIR}/${module}")
    set(stampFile "${VRX50_PATCHED_JUCE_MODULES_DIR}/${module}.patched")
    set(madeFrom "")
    if(EXISTS "${stampFile}")
        file(READ "${stampFile}" madeFrom)
    endif()

    if(NOT madeFrom STREQUAL fingerprint OR NOT EXISTS "${copyDir}/${module}.h")
        file(REMOVE_RECURSE "${copyDir}" "${stampFile}")
        file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${VRX50_PATCHED_JUCE_MODULES_DIR}")

        foreach(patchFile IN LISTS patchFiles)
            execute_process(
                COMMAND "${VRX50_PATCH_PROGRAM}" -p1 --forward --batch --silent -i "${patchFile}"
                WORKING_DIRECTORY "${VRX50_PATCHED_JUCE_MODULES_DIR}"
                RESULT_VARIABLE patchResult
                OUTPUT_VARIABLE patchOutput
                ERROR_VARIABLE patchOutput)

            if(NOT patchResult EQUAL 0)
                file(REMOVE_RECURSE "${copyDir}")
                message(FATAL_ERROR "${patchFile} does not apply to ${JUCE_MODULES_DIR}/${module}:\n${patchOutput}")
            endif()
        endforeach()

        file(WRITE "${stampFile}" "${fingerprint}")
    endif()

    # The module target compiles the copy's sources in place of the system ones.
    get_target_property(moduleSources ${module} INTERFACE_SOURCES)
    list(TRANSFORM moduleSources REPLACE "^${JUCE_MODULES_DIR}/${module}/" "${copyDir}/")
    set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "${moduleSources}")
endforeach()

add_library(vrx50_juce STATIC)
target_include_directories(vrx50_juce BEFORE PRIVATE "${VRX50_PATCHED_JUCE_MODULES_DIR}")

target_link_libraries(vrx50_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_cryptography
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_BROWSER_LINUX_DEPS)

target_compile_definitions(vrx50_juce
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_DARK_SPLASH_SCREEN=1
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=1
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        # Tests drive the message loop with runDispatchLoopUntil, which only exists with modal loops;
        # the library is shared by program and tests, so both are compiled with it.
        JUCE_MODAL_LOOPS_PERMITTED=1)

# Each patched module is named on every command line: a compiler cache that looks only at the
# headers a unit included before would otherwise serve a unit (a precompiled header above all)
# compiled before the module's copy came first on the include path, with the system's headers in it.
foreach(module IN LISTS VRX50_PATCHED_JUCE_MODULES)
    target_compile_definitions(vrx50_juce PUBLIC VRX50_PATCHED_${module}=1)
endforeach()

target_include_directories(vrx50_juce INTERFACE
    $<TARGET_PROPERTY:vrx50_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vrx50_juce INTERFACE
    $<TARGET_PROPERTY:vrx50_juce,COMPILE_DEFINITIONS>)

# The headers of the JUCE modules, which every unit of ours includes in part and which cost most of
# its compile time: in clang trees they are compiled once, as precompiled headers that our targets
# reuse, which halves the time of our units. Each holder target compiles only them; a unit that uses
# them must be compiled with the same options, so there is one holder for the libraries and one for
# the test programs (vrx50_test_headers in tests/). GCC reads its whole precompiled header (360 MB
# here) into every unit, which measured slower than parsing the headers, so GCC trees parse them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(VRX50_PRECOMPILE_JUCE ON)
else()
    set(VRX50_PRECOMPILE_JUCE OFF)
endif()

set(VRX50_JUCE_HEADERS
    "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_utils/juce_audio_utils.h$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<juce_cryptography/juce_cryptography.h$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<juce_dsp/juce_dsp.h$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<juce_gui_extra/juce_gui_extra.h$<ANGLE-R>>")

# vrx50_add_header_holder(name LIBRARIES ... HEADERS ...): an object library that only compiles the
# precompiled headers for targets configured like it.
function(vrx50_add_header_holder name)
    if(NOT VRX50_PRECOMPILE_JUCE)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles ${name}'s precompiled headers only.\n")
    add_library(${name} OBJECT "${source}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# vrx50_reuse_headers(target holder): the target's units use the holder's precompiled headers, and
# are compiled as position-independent code exactly when the holder's are.
function(vrx50_reuse_headers target holder)
    if(VRX50_PRECOMPILE_JUCE)
        target_precompile_headers(${target} REUSE_FROM ${holder})
        get_target_property(pic ${holder} POSITION_INDEPENDENT_CODE)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE "${pic}")
    endif()
endfunction()

vrx50_add_header_holder(vrx50_juce_headers LIBRARIES vrx50_juce HEADERS ${VRX50_JUCE_HEADERS})

# Clang's UndefinedBehaviorSanitizer also checks conversions of floating-point values to integers
# that overflow, which GCC's (that the sanitizer tree was built with before) does not. JUCE's own
# units make such conversions from numbers our layouts hand them (the item bounds of FlexBox), so in
# JUCE's units that one check stays off, as it was; our own code keeps it.
if(VRX50_SANITIZE MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(vrx50_juce PRIVATE -fno-sanitize=float-cast-overflow)
endif()

# gmodule's pkg-config file, which the web view's packages pull in, links every program with
# --export-dynamic: all of the program's symbols would land in its dynamic symbol table, although JUCE
# looks none of them up by name. The program exports only the functions it names (see device/).
get_target_property(browserLinkOptions pkgconfig_JUCE_BROWSER_LINUX_DEPS INTERFACE_LINK_OPTIONS)
if(browserLinkOptions)
    list(REMOVE_ITEM browserLinkOptions "-Wl,--export-dynamic")
    set_target_properties(pkgconfig_JUCE_BROWSER_LINUX_DEPS PROPERTIES INTERFACE_LINK_OPTIONS "${browserLinkOptions}")
endif()
