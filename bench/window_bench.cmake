# The window's benchmarks, against the real main window on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(velbrask_window_bench window_bench.cpp Soak.cpp Contenders.cpp)
target_link_libraries(velbrask_window_bench PRIVATE velbrask_bench_support velbrask_window)
velbrask_use_test_helpers(velbrask_window_bench)
