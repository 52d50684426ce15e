#pragma once
// Threads of velbrask-run's own that take no signals: every signal reaches the main
// thread, whose handlers and alarm (which interrupts a write that waits) act on them.
#include <functional>
#include <thread>

std::thread StartQuietThread(std::function<void()> work);
