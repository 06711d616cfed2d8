# Configures and builds examples/plugin as a project of its own, in a fresh folder, with the given
# compilers and nothing of this project but the engine's folder; then checks what the plug-in holds.
# It builds the formats FORMATS lists (all three when it is not given: a variant that only its
# loaders need is built in the formats they load, which saves CI a third of its build) and fails unless:
#   - those formats build, the LV2 under the URI the example sets (LV2_URI);
#   - the VST3's dynamic symbol table offers its entry points and nothing of JUCE or the engine;
#   - the VST3 and the LV2 (of those built) need no WebKitGTK library (its threads outlive an unload, and then crash
#     the host that unloaded the plug-in);
#   - the VST3 holds the example's own layout and none of the program's resources;
#   - the VST3 holds the layout editor's code (the plug-in of the engine guide, built as a plug-in
#     ships, is checked for holding none of it).
# With -DLAYOUT=<file> it builds a copy of the example with that layout, which leaves
# JUCE_DISPLAY_SPLASH_SCREEN at JUCE's default: JUCE then makes its shutdown objects in another
# order, as most plug-ins would.
# Run with -DSOURCE=<examples/plugin> -DBINARY=<folder> -DLV2_URI=<uri> -DC_COMPILER=...
# -DCXX_COMPILER=... -DNM=<nm> -DREADELF=<readelf> [-DLAYOUT=<file>]
# [-DFORMATS=VST3,LV2]. The VST3 is always among them: the checks of what the plug-in holds read it.
cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED FORMATS)
    set(FORMATS VST3 LV2 Standalone)
endif()
string(REPLACE "," ";" FORMATS "${FORMATS}")
if(NOT "VST3" IN_LIST FORMATS)
    message(FATAL_ERROR "FORMATS (${FORMATS}) must hold VST3")
endif()

file(REMOVE_RECURSE "${BINARY}")

set(engineOption "")
if(LAYOUT)
    set(copy "${BINARY}-source")
    file(REMOVE_RECURSE "${copy}")
    file(COPY "${SOURCE}/" DESTINATION "${copy}")
    file(COPY_FILE "${LAYOUT}" "${copy}/Resources/layout.xml")

    file(READ "${copy}/CMakeLists.txt" project)
    string(REPLACE "        JUCE_DISPLAY_SPLASH_SCREEN=0\n" "" changed "${project}")
    if(changed STREQUAL project)
        message(FATAL_ERROR "the example sets JUCE_DISPLAY_SPLASH_SCREEN no longer: the copy would not differ")
    endif()
    file(WRITE "${copy}/CMakeLists.txt" "${changed}")

    set(engineOption "-DVANTOR_ENGINE_DIR=${SOURCE}/../../modules/vantor_gui_magic")
    set(SOURCE "${copy}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/BuildProject.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/CheckLayoutEditorCode.cmake")
list(TRANSFORM FORMATS PREPEND VantorExample_ OUTPUT_VARIABLE targets)
build_project("${SOURCE}" "${BINARY}" "the example plug-in on its own"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    ${engineOption} TARGETS ${targets})

set(artefacts "${BINARY}/VantorExample_artefacts")
set(vst3 "${artefacts}/VST3/Vantor Example.vst3/Contents/x86_64-linux/Vantor Example.so")
set(lv2 "${artefacts}/LV2/Vantor Example.lv2/libVantor Example.so")
set(plugins "${vst3}")
if("LV2" IN_LIST FORMATS)
    list(APPEND plugins "${lv2}")
endif()
set(binaries ${plugins})
if("Standalone" IN_LIST FORMATS)
    list(APPEND binaries "${artefacts}/Standalone/Vantor Example")
endif()
foreach(binary IN LISTS binaries)
    if(NOT EXISTS "${binary}")
        message(FATAL_ERROR "the build made no ${binary}")
    endif()
endforeach()

if("LV2" IN_LIST FORMATS)
    file(READ "${artefacts}/LV2/Vantor Example.lv2/manifest.ttl" manifest)
    string(FIND "${manifest}" "<${LV2_URI}>" uriAt)
    if(uriAt EQUAL -1)
        message(FATAL_ERROR "the LV2 manifest names another URI:\n${manifest}")
    endif()
endif()

execute_process(COMMAND "${NM}" -D -C --defined-only "${vst3}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${vst3}")
endif()

foreach(entryPoint GetPluginFactory ModuleEntry ModuleExit)
    if(NOT symbols MATCHES " T ${entryPoint}\n")
        message(FATAL_ERROR "the VST3 does not export ${entryPoint}:\n${symbols}")
    endif()
endforeach()

if(symbols MATCHES "juce::|vantor::")
    message(FATAL_ERROR "the VST3 exports JUCE's or the engine's symbols:\n${symbols}")
endif()

foreach(plugin IN LISTS plugins)
    execute_process(COMMAND "${READELF}" -d "${plugin}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${READELF} could not read ${plugin}")
    endif()

    string(REGEX MATCH "NEEDED[^\n]*(webkit2gtk|javascriptcoregtk)[^\n]*" needed "${dynamic}")
    if(needed)
        message(FATAL_ERROR "${plugin} needs WebKitGTK: ${needed}")
    endif()
endforeach()

# Resources are found by their names in the binary data's name table.
file(STRINGS "${vst3}" ownLayout REGEX "layout_xml")
if(NOT ownLayout)
    message(FATAL_ERROR "the VST3 holds no layout_xml, so the check of resources below sees nothing")
endif()

foreach(programResource magic_xml update_xml Sliderbutton_png)
    file(STRINGS "${vst3}" found REGEX "${programResource}")
    if(found)
        message(FATAL_ERROR "the VST3 holds the program's resource ${programResource}")
    endif()
endforeach()

check_layout_editor_code("${vst3}" "${NM}" ON)
