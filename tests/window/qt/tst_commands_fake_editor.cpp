// A stand-in for the text editor: writes its current directory and its arguments, one
// per line, into the file named by VELBRASK_FAKE_EDITOR_LOG, then ends. The file appears
// complete at once (written beside it, then renamed), so a test may wait for it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* log = std::getenv("VELBRASK_FAKE_EDITOR_LOG");
    if (log == nullptr) {
        return 2;
    }
    std::string text;
    char folder[4096];
    text += getcwd(folder, sizeof folder) != nullptr ? folder : "?";
    text += '\n';
    for (int i = 1; i < argc; ++i) {
        text += argv[i];
        text += '\n';
    }
    std::string partial = std::string(log) + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return 3;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    return written && std::rename(partial.c_str(), log) == 0 ? 0 : 4;
}
