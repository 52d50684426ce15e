/*
 * Turns a path into a file: URL one byte at a time: backslashes become slashes, each byte outside
 * a small ASCII set becomes "%" and two upper-case hex digits, and the prefix depends on whether
 * the result starts with "//".
 */
#include "FileUrl.h"

namespace {

bool StaysAsItIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/' || byte == ':';
}

} // namespace

std::string FileUrlFromUtf8Path(const std::string& path) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        // The swap comes before the test, so a backslash is never encoded: "a\b" gives "a/b".
        const auto byte = static_cast<unsigned char>(c == '\\' ? '/' : c);
        if (StaysAsItIs(byte)) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            // High nibble, then low: a blank (0x20) gives "%20".
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        }
    }
    // A server's name follows "file://" directly; a drive path gets an empty host.
    if (encoded.compare(0, 2, "//") == 0)
        return "file:" + encoded;
    return "file:///" + encoded;
}
