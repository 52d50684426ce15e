# The window logic's dialogs on Windows: message boxes, the common file dialogs, the
# shell's folder browser, the About box and the help.
add_library(velbrask_win32_dialogs STATIC
    Win32Dialogs.h
    Win32Dialogs.cpp
    CentredMessageBox.h
    CentredMessageBox.cpp
    MessageWrap.h
    MessageWrap.cpp
    FileDialogText.h
    FileDialogText.cpp
    FolderBrowser.h
    FolderBrowser.cpp
    FileUrl.h
    FileUrl.cpp
    HelpBrowser.h
    HelpBrowser.cpp
    Unit2.h
    Unit2.cpp
    EnvironmentBox.h
    EnvironmentBox.cpp
    Win32Resources.h
)
target_include_directories(velbrask_win32_dialogs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_win32_dialogs PUBLIC velbrask_window_logic
    comdlg32 shell32 shlwapi ole32 user32 gdi32)
