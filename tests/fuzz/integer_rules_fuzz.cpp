// The profile reader's integer rules against a plain second reading of them, and every
// 32-bit value read back from its own decimal and hexadecimal forms.
#include "SettingsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Reads the text the plain way: leading spaces skipped, one sign, then a hex prefix of "0x", "0X",
// "$", "x" or "X", only digits of that base and no trailing text. Hex keeps the low 32 bits as a
// signed value and ignores the sign, so "$FFFFFFFF" reads as -1.
std::optional<std::int32_t> SecondReading(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    std::string rest = text.substr(start);
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    bool hex = true;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0)
        rest.erase(0, 2);
    else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        rest.erase(0, 1);
    else
        hex = false;
    const std::string allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(allowed) != std::string::npos)
        return std::nullopt;
    // Leading zeros go, so the length check counts only significant digits; all zeros leave one,
    // and "000" becomes "0".
    rest.erase(0, rest.find_first_not_of('0') == std::string::npos ? rest.size() - 1
                                                                   : rest.find_first_not_of('0'));
    // Longer digit runs cannot fit 32 bits; ten decimal digits still fit strtoull and meet the
    // signed range check below.
    if (rest.size() > (hex ? 8u : 10u))
        return std::nullopt;
    unsigned long long magnitude = std::strtoull(rest.c_str(), nullptr, hex ? 16 : 10);
    if (hex)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    long long value =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // This is the signed range: "-2147483648" passes, "2147483648" is refused.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(ParseProfileInteger(text) == SecondReading(text));

    if (size >= 4) {
        std::uint32_t bits = 0;
        // The first four input bytes are taken least significant first, so 01 00 00 00 gives 1.
        for (int i = 3; i >= 0; --i)
            bits = bits << 8 | data[i];
        std::int32_t value = static_cast<std::int32_t>(bits);
        Check(ParseProfileInteger(std::to_string(value)) == value);
        char hex[16];
        // Uppercase hex without leading zeros, -1 giving "$FFFFFFFF", which must read back through
        // the 32-bit wrap.
        std::snprintf(hex, sizeof hex, "$%X", bits);
        Check(ParseProfileInteger(hex) == value);
    }
    return 0;
}
