#pragma once
// What the tests need alike on every system: whole files read and written, the byte
// pattern that helper_write_streams writes, and the current folder put back afterwards.
// TestSupport.h adds what differs between the systems.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Puts the current folder back as it was when this was made.
class CurrentFolderKeeper {
  public:
    CurrentFolderKeeper() : folder_(std::filesystem::current_path()) {}
    ~CurrentFolderKeeper() { std::filesystem::current_path(folder_); }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

  private:
    std::filesystem::path folder_;
};

// What helper_write_streams writes for out=N or err=N: bytes 0, 1, ..., 255, 0, ...
inline std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(i & 0xFF);
    return text;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}
