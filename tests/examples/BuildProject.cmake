# build_project(SOURCE BUILD WHAT [CMAKE OPTION...] [TARGETS TARGET...]): configures the project in
# SOURCE into BUILD with Ninja and the options, and builds it (the targets given, or all) on every
# core; fails, naming WHAT, when either step fails.
function(build_project source build what)
    cmake_parse_arguments(PARSE_ARGV 3 build "" "" "TARGETS")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G Ninja ${build_UNPARSED_ARGUMENTS}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} does not configure")
    endif()

    set(targets "")
    if(build_TARGETS)
        set(targets --target ${build_TARGETS})
    endif()
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --parallel ${cores} ${targets} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} does not build")
    endif()
endfunction()

