#pragma once
// The output the terminal and rendering benchmarks decode: lines coloured as a compiler
// and a test runner colour them, the same lines plain, a redrawn progress line, and every
// byte value in turn.
#include <cstddef>
#include <string>

namespace terminal_output {

// Lines as a compiler and a test runner colour them.
inline std::string ColouredLine(std::size_t n) {
    const std::string number = std::to_string(n);
    switch (n % 5) {
    case 0:
        return "\x1b[1msrc/module/file_" + number + ".cpp:" + std::to_string(n % 997) +
               ":17: \x1b[0m\x1b[1;31merror: \x1b[0m\x1b[1mexpected ';' after expression\x1b[0m\n";
    case 1:
        return "  " + number +
               " | \x1b[32m    value = compute(\x1b[0m\x1b[1;31mx\x1b[0m\x1b[32m);\x1b[0m\n";
    case 2:
        return "\x1b[38;5;208mwarning\x1b[0m: unused variable '\x1b[1mtmp" + number +
               "\x1b[0m' [\x1b[38;2;200;100;50m-Wunused-variable\x1b[0m]\n";
    case 3:
        return "\x1b[32m[       OK ]\x1b[0m Suite.Case" + number + " (3 ms)\n";
    default:
        return "plain text of an ordinary line, number " + number + ", with nothing to colour\n";
    }
}

inline std::string WithoutEscapes(const std::string& line) {
    std::string plain;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\x1b')
            at = line.find('m', at);
        else
            plain += line[at];
    }
    return plain;
}

inline std::string ProgressUpdate(std::size_t n) {
    const std::size_t percent = n % 101;
    return "\r\x1b[32m" + std::to_string(percent) + "%\x1b[0m [" + std::string(percent / 5, '=') +
           ">" + std::string(20 - percent / 5, ' ') + "] " + std::to_string(n) + " items" +
           (n % 10000 == 9999 ? "\n" : "");
}

// 256 bytes: 0, 1, ..., 255.
inline std::string BytePattern(std::size_t) {
    std::string bytes(256, '\0');
    for (std::size_t byte = 0; byte < bytes.size(); ++byte)
        bytes[byte] = static_cast<char>(byte);
    return bytes;
}

} // namespace terminal_output
