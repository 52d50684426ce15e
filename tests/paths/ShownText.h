#pragma once
// Texts in test output: quoted, with bytes outside printable ASCII as \xNN, so that a
// row's description never ends in a backslash (which would run into the next line of the
// test listing) and double-byte text stays readable.
#include <cstdio>
#include <string>

inline std::string Shown(const std::string& text) {
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}
