/*
 * Converts between byte positions in text with CR LF breaks and offsets in the same text with LF
 * breaks, by treating each CR directly before an LF as absent. LfLineAround uses both conversions
 * to cut out one line and give its start as an LF offset.
 */
#include "EditLines.h"

#include <algorithm>

namespace {

// A CR belongs to a line break only when an LF follows it; a lone CR, or a CR as the last byte,
// stays in the LF text.
bool BreakingCr(std::string_view text, std::size_t at) {
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
}

} // namespace

std::size_t LfOffsetOf(std::string_view crLf, std::size_t byte) {
    byte = std::min(byte, crLf.size());
    std::size_t dropped = 0;
    for (std::size_t at = 0; at < byte; ++at)
        dropped += BreakingCr(crLf, at) ? 1 : 0;
    return byte - dropped;
}

std::size_t CrLfByteOf(std::string_view crLf, std::size_t offset) {
    std::size_t at = 0;
    // For "a\r\nb" and offset 2, the loop counts 'a', skips the CR, counts the LF and stops at
    // byte 3, the 'b'.
    for (std::size_t counted = 0; at < crLf.size() && counted < offset; ++at) {
        if (!BreakingCr(crLf, at))
            ++counted;
    }
    // An offset at a line break stands before its CR.
    return at;
}

bool LfLineAround(std::string_view crLf, std::size_t offset, std::string& line,
                  std::size_t& lineStart) {
    const std::size_t byte = CrLfByteOf(crLf, offset);
    // An offset past the LF text's end runs CrLfByteOf to the text's size, whose LF offset is then
    // smaller, so the mismatch rejects it.
    if (LfOffsetOf(crLf, byte) != offset)
        return false;
    const std::size_t previousBreak =
        byte == 0 ? std::string_view::npos : crLf.rfind('\n', byte - 1);
    const std::size_t start = previousBreak == std::string_view::npos ? 0 : previousBreak + 1;
    std::size_t end = crLf.find('\n', byte);
    if (end == std::string_view::npos)
        end = crLf.size();
    else if (end > start && crLf[end - 1] == '\r')
        --end;
    line.assign(crLf.substr(start, end - start));
    lineStart = LfOffsetOf(crLf, start);
    return true;
}
