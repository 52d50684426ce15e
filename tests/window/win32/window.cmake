# The main window's tests under Wine: the real window with scripted dialogs, real settings
# files and real children; the output box over a real EDIT control; a 20 MiB output.
add_executable(win32_window_tests
    ScriptedDialogs.h
    WindowTestSupport.h
    Win32WindowTest.cpp
    Win32WindowKeysTest.cpp
    Win32WindowPaintTest.cpp
    ScreenPicture.h
    ScreenPicture.cpp
    OutputBoxTest.cpp
    Win32BigOutputTest.cpp
    Win32WindowSaveTest.cpp
    Win32WindowOptionsTest.cpp
    FindViewsTest.cpp
    Win32FindBarTest.cpp
    Win32OutputColoursTest.cpp
    Win32OutputLinksTest.cpp
    TimeOrderedWindowTest.cpp
    Win32DecodedOutputTest.cpp
    Win32FieldHistoryTest.cpp
    Win32AccessibilityTest.cpp
    HistoryWindowTest.cpp
    Win32WindowHistoryTest.cpp
    Win32WindowFilesTest.cpp
)
target_link_libraries(win32_window_tests PRIVATE velbrask_win32_window psapi GTest::gtest_main)
velbrask_use_test_helpers(win32_window_tests)
# Links open in a stand-in editor that logs its arguments.
target_compile_definitions(win32_window_tests PRIVATE
    HELPER_FAKE_EDITOR="$<TARGET_FILE:helper_fake_editor>")
add_dependencies(win32_window_tests helper_fake_editor helper_write_progress)
# A program that redraws one progress line many times, found beside the tests.
add_executable(helper_write_progress write_progress.cpp)
# Windows need a display under Wine: an X screen of their own, one program at a time.
velbrask_windows_display_test(win32_window_tests)

# The window in each UI language: Wine's is Japanese, as the tests' locale, and English for
# the second run (its messages' locale C, which Wine takes as an English UI language; the
# ANSI code page stays 932).
add_executable(win32_language_tests Win32LanguageTest.cpp ScriptedDialogs.h WindowTestSupport.h)
target_link_libraries(win32_language_tests PRIVATE velbrask_win32_window GTest::gtest_main)
set_target_properties(win32_language_tests PROPERTIES
    CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run-display)
add_dependencies(win32_language_tests helper_hold_desktop)
add_test(NAME win32_language_tests COMMAND win32_language_tests)
add_test(NAME win32_language_tests_english COMMAND win32_language_tests)
set_tests_properties(win32_language_tests PROPERTIES LABELS "wine;display" RUN_SERIAL TRUE
    ENVIRONMENT "VELBRASK_EXPECTED_LANGUAGE=ja")
set_tests_properties(win32_language_tests_english PROPERTIES LABELS "wine;display" RUN_SERIAL TRUE
    ENVIRONMENT "VELBRASK_WINE_MESSAGES=C;VELBRASK_EXPECTED_LANGUAGE=en")
