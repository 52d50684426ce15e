# The window's benchmarks, against the real main window on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(velbrask_window_bench window_bench.cpp Soak.cpp Contenders.cpp)
target_link_libraries(velbrask_window_bench PRIVATE velbrask_bench_support velbrask_window)
velbrask_use_test_helpers(velbrask_window_bench)

# Opening the window "実行履歴" with 1,000 runs against 10.
add_executable(velbrask_history_window_bench history_window_bench.cpp)
target_link_libraries(velbrask_history_window_bench PRIVATE velbrask_bench_support velbrask_window)
velbrask_use_test_helpers(velbrask_history_window_bench)
