# The main window on Qt (Unit1): the front end of the window logic, its text boxes and the
# program entry; its boxes and dialogs are velbrask_qt_dialogs.
add_library(velbrask_window STATIC
    Unit1.h Unit1.cpp
    Form1Widgets.h Unit1Build.cpp
    Unit1Controls.cpp
    Unit1Layout.h Unit1Layout.cpp
    ToolkitTranslations.h ToolkitTranslations.cpp
    InterfaceLanguage.h InterfaceLanguage.cpp
    CaptionFit.h CaptionFit.cpp
    GrowingLayout.h GrowingLayout.cpp
    ElidingLabel.h ElidingLabel.cpp
    RadioGroup.h RadioGroup.cpp
    TMemo.h TMemo.cpp TMemoLinks.cpp
    LazyTextView.h LazyTextView.cpp LazyTextEdit.cpp
    FindBar.h FindBar.cpp Unit1Find.cpp
    LazyTextView.h LazyTextView.cpp LazyTextEdit.cpp LazyTextMenu.cpp LazyTextLinks.cpp
    LineLinks.h LineLinks.cpp
    Unit1BoxCommands.cpp Unit1Links.cpp
    Unit1Menus.cpp
    TimeOrderedWindow.h TimeOrderedWindow.cpp
    FieldHistoryPopup.h FieldHistoryPopup.cpp Unit1FieldHistory.cpp
    HistoryWindow.h HistoryWindow.cpp Unit1History.cpp
    ScreenshotMode.h ScreenshotMode.cpp
    PanelAccessible.h PanelAccessible.cpp
    DesktopNotifier.h DesktopNotifier.cpp Unit1Notify.cpp
    resources/velbrask.qrc
)
target_include_directories(velbrask_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_window PUBLIC
    velbrask_window_logic velbrask_window_text velbrask_core velbrask_settings velbrask_paths ConsoleRedirect
    Qt6::Widgets velbrask_qt_dialogs)
# The end of a long run told through the desktop's notification service.
target_link_libraries(velbrask_window PUBLIC Qt6::DBus)

# The program's English, compiled from the one translation file by Debian's Qt tools
# (qt6-l10n-tools) and held in the resources at :/i18n/velbrask_en.qm.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
qt_add_lrelease(velbrask_window TS_FILES ${PROJECT_SOURCE_DIR}/translations/velbrask_en.ts
    QM_FILES_OUTPUT_VARIABLE velbrask_qm_files)
set_source_files_properties(${velbrask_qm_files} PROPERTIES QT_RESOURCE_ALIAS velbrask_en.qm)
qt_add_resources(velbrask_window velbrask_translations PREFIX /i18n FILES ${velbrask_qm_files})

add_executable(velbrask main.cpp)
target_link_libraries(velbrask PRIVATE velbrask_window)
target_compile_definitions(velbrask PRIVATE VELBRASK_VERSION="${PROJECT_VERSION}")
