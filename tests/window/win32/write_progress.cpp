// A console program that redraws one progress line: "\rstep K" for K from 1 to N (the
// first argument), each its own write, then a line break. Written straight to the
// standard output handle, so that no C runtime turns the bytes into others.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

void Write(HANDLE out, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const long steps = std::atol(argv[1]);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (long k = 1; k <= steps; ++k)
        Write(out, "\rstep " + std::to_string(k));
    Write(out, "\n");
    return 0;
}
