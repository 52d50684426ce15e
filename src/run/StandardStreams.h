#pragma once
// velbrask-run's own standard streams.
#include <cstddef>
#include <string>

// Everything on standard input up to its end; empty when it is a terminal or closed.
std::string ReadStandardInput();

// Writes all bytes to `fd`, going on after interruptions; gives up when it is closed.
void WriteAllTo(int fd, const char* data, std::size_t size);
void WriteAllTo(int fd, const std::string& text);

// Empty when `path` names a regular file that can be read, else why it cannot be.
std::string JobFileProblem(const std::string& path);
