// A stand-in for a text editor: writes the name it was started by (without folder and
// ".exe") and each argument, one line each, to the file that FAKE_EDITOR_LOG names. The
// file appears whole, under its name only once it is complete.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* log = std::getenv("FAKE_EDITOR_LOG");
    if (!log)
        return 2;
    std::string name = argv[0];
    const std::size_t folderEnd = name.find_last_of("/\\");
    if (folderEnd != std::string::npos)
        name.erase(0, folderEnd + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.erase(name.size() - 4);
    std::string text = name + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    const std::string part = std::string(log) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return 3;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written)
        return 4;
    return std::rename(part.c_str(), log) == 0 ? 0 : 5;
}
