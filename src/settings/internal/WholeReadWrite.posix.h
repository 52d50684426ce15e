#pragma once
// Whole reads and writes through a file descriptor, going on after interruptions.
#include <cstddef>
#include <string>

// Appends everything up to the end of the file (reserve room first for a large one);
// false on a read error.
bool ReadAll(int fd, std::string& contents);

// Writes all of `contents` from the descriptor's position; false on any failure.
bool WriteAll(int fd, const std::string& contents);
bool WriteAll(int fd, const char* data, std::size_t size);
