/*
 * Writes a writer mark as "<process>-<start>" and reads it back: "4321-98765" gives Process 4321
 * and Start 98765.
 */
#include "WriterMark.h"

namespace {

bool ReadNumber(const std::string& text, std::size_t& at, unsigned long long& number) {
    const std::size_t start = at;
    number = 0;
    // At most 20 digits are read per number; any further digits stay for the caller.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 20)
        number = number * 10 + static_cast<unsigned long long>(text[at++] - '0');
    return at > start;
}

} // namespace

std::string MarkText(const WriterMark& mark) {
    return std::to_string(mark.Process) + "-" + std::to_string(mark.Start);
}

bool ReadMark(const std::string& text, std::size_t& at, WriterMark& mark) {
    unsigned long long process = 0;
    // On false, `at` may already be past the digits read.
    if (!ReadNumber(text, at, process) || at >= text.size() || text[at] != '-')
        return false;
    ++at;
    mark.Process = static_cast<unsigned long>(process);
    return ReadNumber(text, at, mark.Start);
}
