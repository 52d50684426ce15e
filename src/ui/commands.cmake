# The window's commands: the choosers, the exit question, the help viewer, the About box
# (Unit2).
add_library(velbrask_commands STATIC
    QtWindowChoosers.cpp
    Unit2.h
    Unit2.cpp
    Unit2.ui
    HelpViewer.h
    HelpViewer.cpp
    ProgramFiles.h
    WindowLook.h
    WindowLook.cpp
    ${PROJECT_SOURCE_DIR}/src/paths/FolderChooser.h
    ${PROJECT_SOURCE_DIR}/src/paths/FolderChooser.cpp
)
if(NOT WIN32)
    target_sources(velbrask_commands PRIVATE ProgramFiles.posix.cpp)
endif()
target_include_directories(velbrask_commands PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velbrask_commands PUBLIC Qt6::Widgets velbrask_paths velbrask_settings)

# The help file: the program file's path with ".hlp", so it lands beside the program.
set(VELBRASK_HELP_SOURCE ${PROJECT_SOURCE_DIR}/docs/help/velbrask.html)
set(VELBRASK_HELP_FILE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/velbrask.hlp)
add_custom_command(
    OUTPUT ${VELBRASK_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELBRASK_HELP_SOURCE} ${VELBRASK_HELP_FILE}
    DEPENDS ${VELBRASK_HELP_SOURCE}
    COMMENT "Placing the help file beside the program"
    VERBATIM)
add_custom_target(velbrask_help ALL DEPENDS ${VELBRASK_HELP_FILE})
add_dependencies(velbrask_commands velbrask_help)
