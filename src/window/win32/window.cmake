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
    EditLines.h
    EditLines.cpp
    BigTextFind.cpp
    TextRows.h
    TextRows.cpp
    EditMatches.h
    EditMatches.cpp
    TimeOrderedWindow.h
    TimeOrderedWindow.cpp
)
target_include_directories(velbrask_win32_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_win32_window PUBLIC velbrask_window_logic velbrask_window_text
    comctl32 user32 gdi32)

# velbrask.exe, with its icon, manifest (common controls 6, per-monitor DPI awareness) and
# version information.
enable_language(RC)
add_executable(velbrask WIN32 WinMain.cpp velbrask.rc)
target_link_libraries(velbrask PRIVATE velbrask_win32_window velbrask_win32_dialogs)
