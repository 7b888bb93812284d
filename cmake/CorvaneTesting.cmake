# corvane_add_test(<name> SOURCES <files...> [LIBS <targets...>] [PROPERTIES <test properties...>]
#                  [FILTER <GoogleTest filter>] [NATIVE])
# One GoogleTest executable whose cases CTest sees one by one, as <name>.<Suite>.<Case> (run under
# Wine in the cross build). The cases are listed when CTest starts, so a run takes what was built.
# FILTER keeps only the cases it matches. The native build only creates the tests marked NATIVE. Those show no window and run in parallel.
# Under Wine each other program runs its cases one at a time, on a desktop of its own (focus,
# foreground, the windows on screen) that scripts/test.sh makes for each program listed in
# desktop-tests.txt.
include(GoogleTest)

set(CORVANE_DESKTOP_TESTS "${CMAKE_BINARY_DIR}/desktop-tests.txt")
file(WRITE "${CORVANE_DESKTOP_TESTS}" "")

function(corvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE" "FILTER" "SOURCES;LIBS;PROPERTIES")
    if(NOT CORVANE_CROSS AND NOT arg_NATIVE)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} gtest_main)
    set(properties TIMEOUT 300 ${arg_PROPERTIES})
    if(CORVANE_CROSS)
        # Wine's C run time writes CR LF, which would end up in the case names.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "bash;${PROJECT_SOURCE_DIR}/cmake/wine-lines.sh")
        if(NOT arg_NATIVE)
            list(APPEND properties RESOURCE_LOCK ${name} ENVIRONMENT CORVANE_DESKTOP=${name})
            file(APPEND "${CORVANE_DESKTOP_TESTS}" "${name}\n")
        endif()
    endif()
    set(filter)
    if(arg_FILTER)
        set(filter TEST_FILTER "${arg_FILTER}")
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         ${filter} PROPERTIES ${properties})
endfunction()
