/*
 * Converts between a field's bytes and the QString a Qt field shows, without losing any byte.
 * Well-formed UTF-8 characters become their UTF-16 units. Each byte that starts no well-formed
 * character becomes a lone surrogate in U+DC80..U+DCFF. FieldTextToBytes turns surrogate pairs
 * back into UTF-8, those lone surrogates back into their byte, and all other units into UTF-8. As
 * a result, FieldTextFromBytes followed by FieldTextToBytes returns the original bytes.
 */
#include "FieldText.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + the byte, for bytes 0x80..0xFF

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 character at `at` and its length, or 0 when
// none starts there (over-long forms, surrogates and values past U+10FFFF included).
std::size_t DecodeCharacter(const std::string& bytes, std::size_t at, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // Leads 0x80..0xC1 are continuation bytes or would start over-long two-byte forms; leads from
    // 0xF5 up would pass U+10FFFF.
    std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    // 0x7F >> length keeps the lead's payload bits. For example, E2 82 AC gives E2 & 0x0F = 2,
    // then 0x82, then 0x20AC.
    codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
        if (!IsContinuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length, this rejects over-long forms; for example, E0 80 80 decodes to 0, below
    // 0x800.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

QString FieldTextFromBytes(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeCharacter(bytes, at, codePoint);
        // A byte that starts nothing is escaped on its own; for example, 0xFF becomes U+DCFF and
        // decoding resumes at the next byte.
        if (length == 0) {
            text +=
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(static_cast<char16_t>(codePoint));
        }
        at += length;
    }
    return text;
}

std::string FieldTextToBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD); // a lone surrogate of no escaped byte
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}
