# Tests of the main window, on Qt's offscreen platform, against the real window. The view
# options are read from a state folder of the tests' own, never from the user's.
set(velbrask_test_state "XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/test-state")
function(velbrask_window_test name)
    add_executable(${name} ${name}.cpp tst_window_support.h)
    target_link_libraries(${name} PRIVATE velbrask_window Qt6::Test)
    velbrask_use_test_helpers(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS gui ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;${velbrask_test_state}")
endfunction()

velbrask_window_test(tst_window_preview)
velbrask_window_test(tst_window_execute)
velbrask_window_test(tst_window_startup)
velbrask_window_test(tst_window_messages)
velbrask_window_test(tst_window_bigoutput)
velbrask_window_test(tst_window_stop)
velbrask_window_test(tst_window_liveoutput)
velbrask_window_test(tst_window_bigedit)
# An edit that broke the index could keep a view indexing for ever.
set_tests_properties(tst_window_bigedit PROPERTIES TIMEOUT 300)
velbrask_window_test(tst_window_desktop)
velbrask_window_test(tst_window_followend)
velbrask_window_test(tst_window_find)
velbrask_window_test(tst_window_save)
velbrask_window_test(tst_window_timeview)
velbrask_window_test(tst_window_options)
velbrask_window_test(tst_window_fieldhistory)
velbrask_window_test(tst_window_history)
velbrask_window_test(tst_window_recording)
velbrask_window_test(tst_window_files)
# Once more on a 1280x1024 screen, and at scale 2 (the platform's 800x600 screen is then
# 400x300, smaller than the window).
add_test(NAME tst_window_desktop_1280x1024 COMMAND tst_window_desktop)
add_test(NAME tst_window_desktop_scale2 COMMAND tst_window_desktop)
set_tests_properties(tst_window_desktop_1280x1024 PROPERTIES LABELS gui ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/scripts/offscreen-screen.json")
set_tests_properties(tst_window_desktop_scale2 PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")

# The real program on a real X server (skipped where Xvfb is missing), and offscreen.
add_executable(tst_window_smoke tst_window_smoke.cpp)
target_link_libraries(tst_window_smoke PRIVATE Qt6::Gui Qt6::Test)
velbrask_use_test_helpers(tst_window_smoke)
target_compile_definitions(tst_window_smoke PRIVATE VELBRASK_PROGRAM="$<TARGET_FILE:velbrask>"
    VELBRASK_OFFSCREEN_SCREEN="${PROJECT_SOURCE_DIR}/scripts/offscreen-screen.json")
add_dependencies(tst_window_smoke velbrask)
add_test(NAME tst_window_smoke COMMAND tst_window_smoke)
set_tests_properties(tst_window_smoke PROPERTIES LABELS gui)
# The program speaks Japanese to the test.
set_tests_properties(tst_window_smoke PROPERTIES ENVIRONMENT "LC_ALL=ja_JP.UTF-8")

# Colours and links drawn in the output boxes; a stand-in editor logs what a link opens.
velbrask_window_test(tst_window_colours)
velbrask_window_test(tst_window_links)
target_compile_definitions(tst_window_links PRIVATE
    HELPER_FAKE_EDITOR="$<TARGET_FILE:helper_fake_editor>")
add_dependencies(tst_window_links helper_fake_editor)

# The real program on Xvfb read through the accessibility bus as a screen reader reads it,
# in a session bus of its own (skipped where Xvfb or pyatspi is missing).
# Debian's own python3, which python3-pyatspi is for (not one earlier on the PATH).
find_program(VELBRASK_DBUS_RUN_SESSION dbus-run-session)
find_program(VELBRASK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VELBRASK_DBUS_RUN_SESSION AND VELBRASK_SYSTEM_PYTHON)
    add_test(NAME tst_window_atspi
             COMMAND ${VELBRASK_DBUS_RUN_SESSION} -- ${VELBRASK_SYSTEM_PYTHON}
                     ${CMAKE_CURRENT_SOURCE_DIR}/atspi_read_window.py $<TARGET_FILE:velbrask>)
    set_tests_properties(tst_window_atspi PROPERTIES LABELS "gui;atspi" SKIP_RETURN_CODE 77)
endif()

# Desktop notifications against a stand-in service, on a session bus of the test's own.
if(VELBRASK_DBUS_RUN_SESSION)
    add_executable(tst_window_notify tst_window_notify.cpp tst_window_support.h)
    target_link_libraries(tst_window_notify PRIVATE velbrask_window Qt6::Test Qt6::DBus)
    velbrask_use_test_helpers(tst_window_notify)
    add_test(NAME tst_window_notify
             COMMAND ${VELBRASK_DBUS_RUN_SESSION} -- $<TARGET_FILE:tst_window_notify>)
    set_tests_properties(tst_window_notify PROPERTIES LABELS gui ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;${velbrask_test_state}")
endif()
# The window in each language: the captions translated and none of them cut. LC_ALL wins
# over whatever LANG the machine has.
velbrask_window_test(tst_window_language)
set_tests_properties(tst_window_language PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;${velbrask_test_state};LC_ALL=ja_JP.UTF-8;VELBRASK_EXPECTED_LANGUAGE=ja")
add_test(NAME tst_window_language_english COMMAND tst_window_language)
set_tests_properties(tst_window_language_english PROPERTIES LABELS gui ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;${velbrask_test_state};LC_ALL=en_US.UTF-8;VELBRASK_EXPECTED_LANGUAGE=en")
