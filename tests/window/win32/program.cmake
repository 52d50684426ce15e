# velbrask.exe itself, started as its own process with a settings file and driven through
# its windows from outside.
if(TARGET velbrask)
    add_executable(program_window_tests ProgramWindowTest.cpp ScreenPicture.h ScreenPicture.cpp)
    target_link_libraries(program_window_tests PRIVATE
        velbrask_settings velbrask_core GTest::gtest_main user32 gdi32)
    target_compile_definitions(program_window_tests PRIVATE
        VELBRASK_EXE="$<TARGET_FILE:velbrask>")
    add_dependencies(program_window_tests velbrask)
    velbrask_use_test_helpers(program_window_tests)
    velbrask_windows_display_test(program_window_tests)
endif()
