// Prints each argument after the program name in hex, one line each, so that blanks,
// quotes and backslashes can be compared exactly.
#include "WriteAll.h"

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 1; i < argc; ++i) {
        for (const char* p = argv[i]; *p; ++p) {
            unsigned char byte = static_cast<unsigned char>(*p);
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        text += '\n';
    }
    WriteAll(STDOUT_FILENO, text.data(), text.size());
    return 0;
}
