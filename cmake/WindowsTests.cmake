# Tests of the Windows build: GoogleTest built from the sources of Debian's googletest
# package with the same cross compiler, and every test program run through Wine.

set(VELBRASK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources (Debian's googletest package)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELBRASK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main)
    # GoogleTest is not ours to hold to our warnings; its headers are included as the
    # system's, so they raise none in our tests either.
    set_target_properties(${library} PROPERTIES COMPILE_OPTIONS "")
    get_target_property(headers ${library} INTERFACE_INCLUDE_DIRECTORIES)
    set_target_properties(${library} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${headers}")
    if(NOT TARGET GTest::${library})
        add_library(GTest::${library} ALIAS ${library})
    endif()
endforeach()

# Debian's wine64 keeps its program off PATH.
find_program(VELBRASK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(VELBRASK_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Every .exe a test starts goes through this script: one Wine prefix inside the build
# tree (made once, under a lock, since CTest may start several tests at once), a Japanese
# locale so that Wine's ANSI code page is 932, and Wine's own messages silenced.
set(VELBRASK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE
    @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# Programs that show windows run through wine-run-display instead: its own prefix and an
# X screen of its own (Xvfb), see cmake/wine-run-display.in.
set(VELBRASK_WINE_DISPLAY_PREFIX ${CMAKE_BINARY_DIR}/wineprefix-display)
set(VELBRASK_DESKTOP_HOLDER ${CMAKE_BINARY_DIR}/bin/helper_hold_desktop.exe)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run-display.in ${CMAKE_BINARY_DIR}/wine-run-display
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE
    @ONLY)

# A GoogleTest program that shows windows: run on the X screen of wine-run-display, one
# at a time (windows of two programs would take each other's activation and focus). Use
# it in place of gtest_discover_tests.
function(velbrask_windows_display_test target)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run-display)
    add_dependencies(${target} helper_hold_desktop)
    gtest_discover_tests(${target} PROPERTIES RUN_SERIAL TRUE LABELS display)
endfunction()
