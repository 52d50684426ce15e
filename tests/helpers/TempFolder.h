#pragma once
// A temporary folder, and whole-file reads and writes that fail loudly.
#include "TestSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// The shared temporary folder of the tests' helpers, under the name these tests use.
using TempFolder = TemporaryFolder;

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
