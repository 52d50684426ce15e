# Every CTest entry carries a label, so that one kind of test can be run on its own
# (ctest -L quick), and a time limit suited to that kind, so that a hung test fails
# instead of holding the run for CTest's default 25 minutes. The labels:
#
#   quick    programs without a window, run natively, done in seconds: the quick loop
#            (scripts/test --quick)
#   slow     native programs or cases that run long on purpose (soak runs, whole jobs)
#   gui      the Qt window on the offscreen platform, and the real program on X
#   package  building, unpacking and running the Debian package
#   wine     every test program of the Windows build, run under Wine
#   display  besides `wine`: programs that show windows, on an X screen of their own
#
# A test folder names its label once, at its top: velbrask_test_folder(quick). Every
# add_test and gtest_discover_tests of that folder that sets no label or time limit of its
# own then gets the folder's label and that label's limit. scripts/test checks that no
# entry of a build tree lacks either (scripts/check-test-limits).

# Seconds, for a whole test program; sanitizers and a busy machine make them slower.
set(VELBRASK_TEST_TIMEOUT_quick 180)
set(VELBRASK_TEST_TIMEOUT_slow 900)
set(VELBRASK_TEST_TIMEOUT_gui 300)
set(VELBRASK_TEST_TIMEOUT_package 600)
set(VELBRASK_TEST_TIMEOUT_wine 600)

# velbrask_test_folder(<label>): the label (and so the time limit) of this folder's tests.
macro(velbrask_test_folder label)
    if(NOT DEFINED VELBRASK_TEST_TIMEOUT_${label})
        message(FATAL_ERROR "velbrask_test_folder: unknown test label '${label}'")
    endif()
    set(VELBRASK_TEST_LABEL ${label})
    cmake_language(DEFER CALL velbrask_limit_folder_tests)
endmacro()

# The label and time limit of the test folder being read, for one kind of test.
function(velbrask_test_defaults out_label out_timeout)
    if(WIN32)
        set(label wine)
    elseif(VELBRASK_TEST_LABEL)
        set(label ${VELBRASK_TEST_LABEL})
    else()
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: tests without a label; "
            "call velbrask_test_folder(<label>) at the top of this folder")
    endif()
    set(${out_label} ${label} PARENT_SCOPE)
    set(${out_timeout} ${VELBRASK_TEST_TIMEOUT_${label}} PARENT_SCOPE)
endfunction()

# The time limit of an entry with these labels: the longest among them (a Windows program
# that shows windows is still a Wine program).
function(velbrask_test_timeout out_timeout labels)
    set(limit 0)
    foreach(one IN LISTS labels)
        if(DEFINED VELBRASK_TEST_TIMEOUT_${one} AND VELBRASK_TEST_TIMEOUT_${one} GREATER limit)
            set(limit ${VELBRASK_TEST_TIMEOUT_${one}})
        endif()
    endforeach()
    if(NOT limit)
        velbrask_test_defaults(label limit)
    endif()
    set(${out_timeout} ${limit} PARENT_SCOPE)
endfunction()

# Run at the end of a test folder: the folder's label and limit for each add_test entry
# that has none of its own; under Windows every entry is a Wine program.
function(velbrask_limit_folder_tests)
    velbrask_test_defaults(label timeout)
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            set(labels ${label})
        elseif(WIN32 AND NOT "wine" IN_LIST labels)
            list(PREPEND labels wine)
        endif()
        set_tests_properties(${test} PROPERTIES LABELS "${labels}")
        get_test_property(${test} TIMEOUT limit)
        if(NOT limit)
            velbrask_test_timeout(limit "${labels}")
            set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
        endif()
    endforeach()
endfunction()

# GoogleTest programs: one CTest entry per program, which runs all of its cases in one
# process. Starting a process costs more than most cases take, above all under Wine and
# under the sanitizers, so it is paid once per program, not once per case; a failing case
# is named in the entry's output. Cases that need an entry of their own (a slow case kept
# out of the quick loop, or one that needs a fresh process) get a second call with
# TEST_FILTER naming them and TEST_SUFFIX telling the entry apart, and the first call
# leaves them out with a negative TEST_FILTER. The options for listing cases when the
# tests start do not apply and are ignored.
function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg
        "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
        "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
        "EXTRA_ARGS;PROPERTIES;TEST_FILTER")
    set(name ${target}${arg_TEST_SUFFIX})
    set(command ${target} ${arg_EXTRA_ARGS})
    if(arg_TEST_FILTER)
        list(APPEND command --gtest_filter=${arg_TEST_FILTER})
    endif()
    if(NOT arg_WORKING_DIRECTORY)
        set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    if(arg_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
    # The label and the time limit: velbrask_limit_folder_tests, at the end of the folder.
endfunction()
