# The window's commands: the choosers, the exit question, the help viewer, the About box
# (Unit2).
add_library(velbrask_commands STATIC
    QtWindowChoosers.cpp
    Unit2.h
    Unit2.cpp
    Unit2.ui
    HelpViewer.h
    HelpViewer.cpp
    WindowLook.h
    WindowLook.cpp
    FolderChooser.h
    FolderChooser.cpp
)
target_include_directories(velbrask_commands PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_commands PUBLIC Qt6::Widgets velbrask_paths velbrask_settings)

# The help file beside the program.
include(${PROJECT_SOURCE_DIR}/cmake/HelpFile.cmake)
add_dependencies(velbrask_commands velbrask_help)
