# The dialogs' tests under Wine.
# The texts handed to and taken from the dialogs: no display needed.
add_executable(win32_dialog_text_tests FileDialogTextTest.cpp)
target_link_libraries(win32_dialog_text_tests PRIVATE velbrask_win32_dialogs GTest::gtest_main)
gtest_discover_tests(win32_dialog_text_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
