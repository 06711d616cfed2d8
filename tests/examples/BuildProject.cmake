# build_project(SOURCE BUILD WHAT [CMAKE OPTION...]): configures the project in SOURCE into BUILD with
# Ninja and the options, and builds it on every core; fails, naming WHAT, when either step fails.
function(build_project source build what)
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G Ninja ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} does not configure")
    endif()

    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --parallel ${cores} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} does not build")
    endif()
endfunction()
