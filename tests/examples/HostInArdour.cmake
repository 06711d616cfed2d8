# Runs ArdourSession.lua in Debian's headless Ardour (ardour7-lua) on the example's VST3 and LV2, in a
# home folder of its own under FOLDER (Ardour's settings and caches, ~/.vst3 with a link to the
# VST3), after Ardour's VST3 scanner has indexed the VST3. Fails unless the script passes all its
# checks and Ardour, having unloaded the plug-ins, ends with status 0.
# Run with -DVST3=<bundle> -DLV2=<bundle> -DLV2_URI=<uri> -DFOLDER=<folder> -P HostInArdour.cmake.
set(scanner /usr/lib/ardour7/ardour-vst3-scanner)
find_program(ardourLua ardour7-lua)
if(NOT ardourLua OR NOT EXISTS "${scanner}")
    message(FATAL_ERROR "ardour7-lua or ${scanner} is missing: tools/install-deps.sh installs ardour")
endif()

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/home/.vst3" "${FOLDER}/runtime")
get_filename_component(vst3Name "${VST3}" NAME)
file(CREATE_LINK "${VST3}" "${FOLDER}/home/.vst3/${vst3Name}" SYMBOLIC)
get_filename_component(lv2Folder "${LV2}" DIRECTORY)
string(REGEX REPLACE "\\.vst3$" "" pluginName "${vst3Name}")

set(environment "HOME=${FOLDER}/home" "XDG_CONFIG_HOME=${FOLDER}/home/.config" "XDG_CACHE_HOME=${FOLDER}/home/.cache"
                "XDG_RUNTIME_DIR=${FOLDER}/runtime" "LV2_PATH=${lv2Folder}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} LD_LIBRARY_PATH=/usr/lib/ardour7 "${scanner}" "${FOLDER}/home/.vst3/${vst3Name}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Ardour's VST3 scanner failed (${result}):\n${output}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment}
                        "${ardourLua}" "${CMAKE_CURRENT_LIST_DIR}/ArdourSession.lua" "${FOLDER}/session" "${LV2_URI}" "${pluginName}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 240)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ardour7-lua ended with ${result}")
endif()
if(NOT output MATCHES "all checks passed")
    message(FATAL_ERROR "the session script did not run to its end")
endif()
