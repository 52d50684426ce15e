# The dialogs' tests under Wine.
# The texts handed to and taken from the dialogs, and the choice of how the help is
# shown: no display needed.
add_executable(win32_dialog_text_tests FileDialogTextTest.cpp MessageWrapTest.cpp HelpBrowserTest.cpp)
target_link_libraries(win32_dialog_text_tests PRIVATE velbrask_win32_dialogs GTest::gtest_main)
gtest_discover_tests(win32_dialog_text_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)

# The real boxes and dialogs, answered by the tests themselves: they need a display.
add_executable(win32_dialogs_tests
    DialogScript.h
    DialogScript.cpp
    Win32DialogsTest.cpp
    FolderBrowserTest.cpp
    AboutBoxTest.cpp
    EnvironmentBoxTest.cpp
)
target_link_libraries(win32_dialogs_tests PRIVATE velbrask_win32_dialogs GTest::gtest_main)
if(COMMAND velbrask_windows_display_test)
    velbrask_windows_display_test(win32_dialogs_tests)
endif()
