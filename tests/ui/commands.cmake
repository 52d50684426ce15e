# Tests of the window's commands: the real boxes and dialogs, the editor's command line,
# and (with the main window) the commands run through the window.

# A stand-in editor that records its arguments and current directory.
add_executable(tst_commands_fake_editor tst_commands_fake_editor.cpp)

add_executable(tst_commands_editor tst_commands_editor.cpp)
target_link_libraries(tst_commands_editor PRIVATE velbrask_commands Qt6::Test)
add_test(NAME tst_commands_editor COMMAND tst_commands_editor)

add_executable(tst_commands_dialogs tst_commands_dialogs.cpp tst_commands_modal.h)
target_link_libraries(tst_commands_dialogs PRIVATE velbrask_window Qt6::Test)
target_compile_definitions(tst_commands_dialogs PRIVATE
    VELBRASK_HELP_FILE="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/velbrask.hlp")
add_test(NAME tst_commands_dialogs COMMAND tst_commands_dialogs)

set_tests_properties(tst_commands_editor tst_commands_dialogs PROPERTIES
    LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
