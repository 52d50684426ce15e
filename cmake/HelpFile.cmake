# The help file: the program file's path with ".hlp" (our HTML guide), placed beside the
# programs of either window (target velbrask_help).
set(VELBRASK_HELP_SOURCE ${PROJECT_SOURCE_DIR}/docs/help/velbrask.html)
set(VELBRASK_HELP_FILE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/velbrask.hlp)
add_custom_command(
    OUTPUT ${VELBRASK_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELBRASK_HELP_SOURCE} ${VELBRASK_HELP_FILE}
    DEPENDS ${VELBRASK_HELP_SOURCE}
    COMMENT "Placing the help file beside the program"
    VERBATIM)
# The English guide beside it, for every language but Japanese.
set(VELBRASK_HELP_SOURCE_EN ${PROJECT_SOURCE_DIR}/docs/help/velbrask.en.html)
set(VELBRASK_HELP_FILE_EN ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/velbrask.en.hlp)
add_custom_command(
    OUTPUT ${VELBRASK_HELP_FILE_EN}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELBRASK_HELP_SOURCE_EN} ${VELBRASK_HELP_FILE_EN}
    DEPENDS ${VELBRASK_HELP_SOURCE_EN}
    COMMENT "Placing the English help file beside the program"
    VERBATIM)
add_custom_target(velbrask_help ALL DEPENDS ${VELBRASK_HELP_FILE} ${VELBRASK_HELP_FILE_EN})
