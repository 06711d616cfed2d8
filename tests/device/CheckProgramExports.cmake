# Fails unless the program's dynamic symbol table defines hid_register_device_notification and none of
# the program's own C++ functions or JUCE's: other code in the process finds the function by name,
# and nothing else of the program is offered. Run with -DNM=<nm> -DPROGRAM=<program>.
execute_process(COMMAND "${NM}" -D --defined-only "${PROGRAM}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()

if(NOT symbols MATCHES "[0-9a-f]+ T hid_register_device_notification\n")
    message(FATAL_ERROR "hid_register_device_notification is not exported:\n${symbols}")
endif()

# Mangled names of JUCE's classes and of the program's own: present only when everything is exported.
foreach(name 4juce 10DeviceComm 16getMainComponent)
    string(FIND "${symbols}" "${name}" found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "the program exports more than it names (${name}):\n${symbols}")
    endif()
endforeach()
