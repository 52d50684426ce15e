# The window logic's boxes and dialogs on Qt (QtDialogs, one class over QtDialogs.cpp and
# QtFileDialog.cpp): the tool's message boxes, the exit question, the file and folder
# choosers, the help viewer and the About box (Unit2). A library of its own, as on Windows,
# so that their tests need no main window; with them go the look every window and box of
# the tool shares (WindowLook) and the field text rule (FieldText), by which the boxes show
# the logic's bytes as the main window's fields do.
add_library(velbrask_qt_dialogs STATIC
    QtDialogs.h
    QtDialogs.cpp
    QtFileDialog.cpp
    MessageBoxes.h
    MessageBoxes.cpp
    FolderChooser.h
    FolderChooser.cpp
    HelpViewer.h
    HelpViewer.cpp
    Unit2.h
    Unit2.cpp
    Unit2.ui
    WindowLook.h
    WindowLook.cpp
    FieldText.h
    FieldText.cpp
    EnvironmentDialog.h
    EnvironmentDialog.cpp
)
target_include_directories(velbrask_qt_dialogs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_qt_dialogs PUBLIC
    Qt6::Widgets velbrask_window_logic velbrask_paths velbrask_settings)

# The help file beside the program.
include(${PROJECT_SOURCE_DIR}/cmake/HelpFile.cmake)
add_dependencies(velbrask_qt_dialogs velbrask_help)
