/*
 * Builds and reads the companion record format, which pairs a file's identity and sizes with a
 * target path and the new contents. CompanionBytes writes four parts in order: the fixed title
 * line, one line of six blank-separated numbers, the target on its own line, then the raw
 * contents. ParseCompanion checks the same layout piece by piece and accepts it only when the
 * contents' length and checksum both match the stored numbers. MakeCompanion derives the new size
 * and checksum from the contents, so a record it makes always parses back to itself.
 */
#include "CompanionFormat.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const std::string kTitle = "velbrask companion 1\n";

// A byte-wise xor-then-multiply hash over every byte, the same calculation TextHash uses in
// FieldHistory. It only detects damaged or truncated contents.
std::uint64_t Checksum(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Gives lowercase digits with no leading zeros; the do-while makes 0 come out as "0" rather than
// empty.
std::string Hexadecimal(std::uint64_t value) {
    const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// The blank-separated numbers of `line`, each read in `bases`' base.
bool ReadNumbers(const std::string& line, const std::vector<int>& bases,
                 std::vector<std::uint64_t>& numbers) {
    std::size_t at = 0;
    for (int base : bases) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string word = line.substr(at, end - at);
        const char* digits = base == 16 ? "0123456789abcdef" : "0123456789";
        if (word.empty() || word.size() > 20 || word.find_first_not_of(digits) != std::string::npos)
            return false;
        numbers.push_back(std::strtoull(word.c_str(), nullptr, base));
        at = end + 1;
    }
    // `at` lands one past the line's end only when the last word ended exactly there, so trailing
    // text, an extra word or a trailing blank fails. For "1 2" with two bases, `at` goes from 0 to
    // 2 to 4, which is 3 + 1. Two blanks in a row make an empty word, which is rejected.
    return at == line.size() + 1;
}

} // namespace

Companion MakeCompanion(const std::string& target, std::uint64_t device, std::uint64_t fileId,
                        std::uint64_t oldSize, const std::string& contents) {
    Companion companion;
    companion.Device = device;
    companion.FileId = fileId;
    companion.OldSize = oldSize;
    companion.NewSize = contents.size();
    companion.Checksum = Checksum(contents);
    companion.Target = target;
    companion.Contents = contents;
    return companion;
}

// The six numbers are device, file id, old size, new size, checksum and target length, with only
// the checksum in hex. For target "a/b" and contents "xy", the second line ends in " 2 <hex> 3",
// then "a/b", a newline and "xy".
std::string CompanionBytes(const Companion& c) {
    return kTitle + std::to_string(c.Device) + " " + std::to_string(c.FileId) + " " +
           std::to_string(c.OldSize) + " " + std::to_string(c.NewSize) + " " +
           Hexadecimal(c.Checksum) + " " + std::to_string(c.Target.size()) + "\n" + c.Target +
           "\n" + c.Contents;
}

bool ParseCompanion(const std::string& bytes, Companion& c) {
    if (bytes.compare(0, kTitle.size(), kTitle) != 0)
        return false;
    const std::size_t lineEnd = bytes.find('\n', kTitle.size());
    if (lineEnd == std::string::npos)
        return false;
    std::vector<std::uint64_t> numbers;
    if (!ReadNumbers(bytes.substr(kTitle.size(), lineEnd - kTitle.size()), {10, 10, 10, 10, 16, 10},
                     numbers))
        return false;
    const std::size_t pathStart = lineEnd + 1;
    const std::uint64_t pathLength = numbers[5];
    // The target must fit before the end with a newline right after it; this test also keeps
    // `pathStart + pathLength` inside `bytes`.
    if (pathLength >= bytes.size() - pathStart || bytes[pathStart + pathLength] != '\n')
        return false;
    const std::size_t contentsStart = pathStart + static_cast<std::size_t>(pathLength) + 1;
    // The contents run to the very end, so their length must equal the stored new size.
    if (bytes.size() - contentsStart != numbers[3])
        return false;
    // The fields are filled before the checksum test, so a false result from that test still
    // leaves `c` overwritten. Earlier failures leave it untouched.
    c.Device = numbers[0];
    c.FileId = numbers[1];
    c.OldSize = numbers[2];
    c.NewSize = numbers[3];
    c.Checksum = numbers[4];
    c.Target = bytes.substr(pathStart, static_cast<std::size_t>(pathLength));
    c.Contents = bytes.substr(contentsStart);
    return Checksum(c.Contents) == c.Checksum;
}

// Empty input and any prefix of the title count as a possible companion, as well as anything that
// starts with the whole title.
bool MayBeCompanion(const std::string& bytes) {
    const std::size_t compared = std::min(bytes.size(), kTitle.size());
    return bytes.compare(0, compared, kTitle, 0, compared) == 0;
}

// True only when `size` is the record's old or new size.
bool SizeFitsRewrite(const Companion& c, std::uint64_t size) {
    return size == c.OldSize || size == c.NewSize || size == std::max(c.OldSize, c.NewSize);
}
