# corvane_add_test(<name> SOURCES <files...> [LIBS <targets...>] [NATIVE])
# One GoogleTest executable whose cases CTest sees one by one, as <name>.<Suite>.<Case> (run under
# Wine in the cross build). The cases are listed when CTest starts, so a run takes what was built.
# The native build only creates the tests marked NATIVE. Those show no window and run in parallel;
# under Wine the others share the one desktop (focus, foreground, the windows on screen) and take
# turns on it.
include(GoogleTest)

function(corvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE" "" "SOURCES;LIBS")
    if(NOT CORVANE_CROSS AND NOT arg_NATIVE)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} gtest_main)
    set(properties TIMEOUT 300)
    if(CORVANE_CROSS)
        # Wine's C run time writes CR LF, which would end up in the case names.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "bash;${PROJECT_SOURCE_DIR}/cmake/wine-lines.sh")
        if(NOT arg_NATIVE)
            list(APPEND properties RESOURCE_LOCK wine_desktop)
        endif()
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
endfunction()
