#pragma once
// The machine that the figures come from, printed above them.
#include <string>

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
std::string LoadAverage();

// Prints the title, cores, processor model, memory and the load average.
void PrintMachine(const std::string& title);
