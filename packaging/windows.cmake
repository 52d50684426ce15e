# The Windows zip (cpack -G ZIP; scripts/package windows): one folder holding velbrask.exe,
# velbrask-run.exe, the help beside the window's program (its name with ".hlp") and the
# README. The programs are linked statically and need nothing else.
if(TARGET velbrask)
    install(TARGETS velbrask RUNTIME DESTINATION .)
endif()
install(TARGETS velbrask-run RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/help/velbrask.html DESTINATION . RENAME velbrask.hlp)
install(FILES ${PROJECT_SOURCE_DIR}/docs/help/velbrask.en.html DESTINATION . RENAME velbrask.en.hlp)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velbrask)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velbrask")
set(CPACK_PACKAGE_FILE_NAME velbrask-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
