/*
 * Parses an integer profile value: leading spaces, an optional sign, then hexadecimal digits after
 * a "$", "x", "X", "0x" or "0X" prefix, or else decimal digits. Any other byte (a trailing blank
 * as well), an empty digit run, or a value that needs more than 32 bits gives no value.
 */
#include "ProfileText.h"
#include "SettingsFile.h"

#include <cstddef>

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// Length of a hexadecimal prefix at `pos`: "$", "x", "X" (1), "0x", "0X" (2), else 0.
std::size_t HexPrefixLength(const std::string& text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    char c = text[pos];
    if (c == '$' || c == 'x' || c == 'X')
        return 1;
    if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        return 2;
    return 0;
}

// The digits as a 32-bit pattern read as signed; a sign before them does not count.
std::optional<std::int32_t> ParseHexDigits(const std::string& text, std::size_t pos) {
    if (pos >= text.size())
        return std::nullopt;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        int digit = HexDigitValue(text[pos]);
        // A value above 0x0FFFFFFF already fills 28 bits, so a further digit would shift bits out:
        // nine significant digits such as "x100000000" fail.
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimalDigits(const std::string& text, std::size_t pos,
                                               bool negative) {
    if (pos >= text.size())
        return std::nullopt;
    // The negative limit is one larger, so "-2147483648" parses while "2147483648" does not.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
        // This holds value * 10 + digit <= limit without overflowing: for "2147483648", value
        // 214748364 with digit 8 meets (2147483647 - 8) / 10 = 214748363 and is refused.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // Subtracting from 0u wraps within unsigned arithmetic, so no signed value is ever negated.
    if (negative)
        return static_cast<std::int32_t>(0u - value);
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> ParseProfileInteger(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (std::size_t prefix = HexPrefixLength(text, pos))
        return ParseHexDigits(text, pos + prefix);
    return ParseDecimalDigits(text, pos, negative);
}
