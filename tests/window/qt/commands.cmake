# Tests of the window's commands: the real boxes and dialogs, the editor's command line,
# and (with the main window) the commands run through the window.

# A stand-in editor that records its arguments and current directory.
add_executable(tst_commands_fake_editor tst_commands_fake_editor.cpp)

add_executable(tst_commands_editor tst_commands_editor.cpp)
target_link_libraries(tst_commands_editor PRIVATE velbrask_window_logic Qt6::Test)
add_test(NAME tst_commands_editor COMMAND tst_commands_editor)

# The real boxes and dialogs on their own, without a main window.
add_executable(tst_commands_dialogs tst_commands_dialogs.cpp tst_commands_modal.h)
target_link_libraries(tst_commands_dialogs PRIVATE velbrask_qt_dialogs Qt6::Test)
target_compile_definitions(tst_commands_dialogs PRIVATE
    VELBRASK_HELP_FILE="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/velbrask.hlp")
add_test(NAME tst_commands_dialogs COMMAND tst_commands_dialogs)

# The commands through the real window, with scripted dialogs and real children.
add_executable(tst_commands_window tst_commands_window.cpp)
target_link_libraries(tst_commands_window PRIVATE velbrask_window Qt6::Test)
velbrask_use_test_helpers(tst_commands_window)
target_compile_definitions(tst_commands_window PRIVATE
    TST_COMMANDS_FAKE_EDITOR="$<TARGET_FILE:tst_commands_fake_editor>")
add_dependencies(tst_commands_window tst_commands_fake_editor)
add_test(NAME tst_commands_window COMMAND tst_commands_window)

set_tests_properties(tst_commands_editor tst_commands_dialogs tst_commands_window PROPERTIES
    LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
