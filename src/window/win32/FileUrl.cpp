/*
 * Turns a Windows path into a file: URL by walking it one character at a time. Characters that
 * pathchars measures as longer than one byte are copied whole, a backslash becomes a slash, and
 * every other single byte is either kept or percent-encoded, as StaysAsItIs decides. The "file:"
 * prefix is picked last, from how the encoded text begins.
 */
#include "FileUrl.h"

#include "PathChars.h"

namespace {

bool StaysAsItIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/' || byte == ':' || byte >= 0x80;
}

} // namespace

std::string FileUrlFromPath(const std::string& path) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (std::size_t pos = 0; pos < path.size();) {
        const std::size_t length = pathchars::CharLength(path, pos, PathStyle::Windows);
        if (length > 1) {
            encoded.append(path, pos, length);
        } else {
            const auto byte = static_cast<unsigned char>(path[pos] == '\\' ? '/' : path[pos]);
            if (StaysAsItIs(byte)) {
                encoded += static_cast<char>(byte);
            } else {
                encoded += '%';
                // High nibble, then low nibble: a space (0x20) gives hexDigits[2] and
                // hexDigits[0], so "%20".
                encoded += hexDigits[byte >> 4];
                encoded += hexDigits[byte & 0x0F];
            }
        }
        pos += length;
    }
    // A server's name follows "file://" directly; a drive path gets an empty host.
    if (encoded.compare(0, 2, "//") == 0)
        return "file:" + encoded;
    return "file:///" + encoded;
}
