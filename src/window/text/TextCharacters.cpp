#include "TextCharacters.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many continuation bytes a UTF-8 lead byte announces (0 for a byte that is no lead).
std::size_t AnnouncedContinuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

bool IsCp932Trail(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// In code page 932 every lead byte can also be a trail byte, so which of the bytes just
// before `end` are leads depends on how many lead-range bytes precede it: the last byte
// outside that range ends a character. Gives the start of that run of lead-range bytes.
std::size_t Cp932LeadRunStart(const unsigned char* bytes, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && IsCp932Lead(bytes[start - 1]))
        --start;
    return start;
}

} // namespace

std::size_t CharacterLength(const char* data, std::size_t size, TextEncoding encoding) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (encoding == TextEncoding::Cp932)
        return size >= 2 && IsCp932Lead(bytes[0]) && IsCp932Trail(bytes[1]) ? 2 : 1;
    const std::size_t announced = AnnouncedContinuations(bytes[0]);
    std::size_t length = 1;
    while (length <= announced && length < size && IsContinuation(bytes[length]))
        ++length;
    return length;
}

std::size_t PreviousCharacterStart(const char* data, std::size_t end, TextEncoding encoding) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const std::size_t last = end - 1;
    if (encoding == TextEncoding::Cp932) {
        // The bytes from the run's start pair up as lead and trail; the last byte is a
        // trail when it lies an odd number of bytes into the run.
        const std::size_t runStart = Cp932LeadRunStart(bytes, last);
        if ((last - runStart) % 2 == 1 && IsCp932Trail(bytes[last]))
            return last - 1;
        return last;
    }
    std::size_t lead = last;
    while (lead > 0 && last - lead < 3 && IsContinuation(bytes[lead]))
        --lead;
    if (lead != last && CharacterLength(data + lead, end - lead, encoding) == end - lead)
        return lead;
    return last;
}

std::size_t IncompleteTail(const char* data, std::size_t size, TextEncoding encoding) {
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (encoding == TextEncoding::Cp932) {
        const std::size_t last = size - 1;
        const bool leadAtStart = (last - Cp932LeadRunStart(bytes, last)) % 2 == 0;
        return IsCp932Lead(bytes[last]) && leadAtStart ? 1 : 0;
    }
    std::size_t lead = size - 1;
    while (lead > 0 && size - 1 - lead < 3 && IsContinuation(bytes[lead]))
        --lead;
    const std::size_t present = size - 1 - lead;
    const std::size_t announced = AnnouncedContinuations(bytes[lead]);
    if (announced > present && CharacterLength(data + lead, size - lead, encoding) == size - lead)
        return size - lead;
    return 0;
}
