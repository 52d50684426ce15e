# The main window (Form1) over the platform's controls, with the output boxes' view of a
# large output (BigTextView over the output text model), and the program entry.
add_library(velbrask_win32_window STATIC
    Unit1.h
    Unit1.cpp
    Unit1Build.cpp
    Unit1Controls.cpp
    Unit1Layout.cpp
    CaptionFit.h
    CaptionFit.cpp
    Unit1Find.cpp
    Unit1FieldHistory.cpp
    FieldHistoryList.h
    FieldHistoryList.cpp
    FindBarStrip.h
    FindBarStrip.cpp
    OutputBox.h
    OutputBox.cpp
    BigTextView.h
    BigTextView.cpp
    WindowOwner.h
    BigTextPaint.cpp
    BigTextEdit.cpp
    BigTextCommands.cpp
    BigTextStyles.cpp
    BigTextLinks.cpp
    Unit1BoxCommands.cpp
    Unit1Links.cpp
    Unit1Menus.cpp
    EditLines.h
    EditLines.cpp
    BigTextFind.cpp
    TextRows.h
    TextRows.cpp
    EditMatches.h
    EditMatches.cpp
    TimeOrderedWindow.h
    TimeOrderedWindow.cpp
    TrayNotice.h
    TrayNotice.cpp
    AccessibleNames.h
    AccessibleNames.cpp
    Unit1Notify.cpp
    HistoryWindow.h
    HistoryWindow.cpp
    Unit1History.cpp
)
target_include_directories(velbrask_win32_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_win32_window PUBLIC velbrask_window_logic velbrask_window_text
    comctl32 user32 gdi32)
# Notifications in the taskbar's notification area; names for screen readers.
target_link_libraries(velbrask_win32_window PUBLIC shell32 oleacc ole32 oleaut32)

# velbrask.exe, with its icon, manifest (common controls 6, per-monitor DPI awareness) and
# version information.
enable_language(RC)
add_executable(velbrask WIN32 WinMain.cpp velbrask.rc)
target_link_libraries(velbrask PRIVATE velbrask_win32_window velbrask_win32_dialogs)
