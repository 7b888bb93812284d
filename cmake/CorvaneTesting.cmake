# corvane_add_test(<name> SOURCES <files...> [LIBS <targets...>] [NATIVE])
# One GoogleTest executable, run by CTest (under Wine in the cross build). The native build only
# creates the tests marked NATIVE.
function(corvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE" "" "SOURCES;LIBS")
    if(NOT CORVANE_CROSS AND NOT arg_NATIVE)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
