#include "RegexMatcher.h"

#include "Translate.h"

#define BOOST_REGEX_STANDALONE
// The most steps one search may take on a long stretch of text before the engine gives up
// (its default is 100,000,000, seconds of work): about half a second at most. A search
// over a few KiB of whole lines (kChunk) has a bound of its own, well below it.
#define BOOST_REGEX_MAX_STATE_COUNT 10000000
#include <boost/regex.hpp>
#include <boost/version.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
// The most searched by one call of the engine, more only to finish a line.
constexpr std::size_t kChunk = 2048;

// Where the first of `bytes` (one or two) is in data[at, end), or `end`.
std::size_t FindFirstOf(const char* data, std::size_t at, std::size_t end,
                        const std::string& bytes) {
    // Two bytes are looked for a window at a time, so that a rare one is not looked for
    // to the end again and again.
    constexpr std::size_t kWindow = std::size_t(64) << 10;
    while (at < end) {
        const std::size_t to = bytes.size() == 1 ? end : std::min(end, at + kWindow);
        const char* found = nullptr;
        for (const char byte : bytes) {
            const auto* hit = static_cast<const char*>(std::memchr(data + at, byte, to - at));
            if (hit && (!found || hit < found))
                found = hit;
        }
        if (found)
            return static_cast<std::size_t>(found - data);
        at = to;
    }
    return end;
}
} // namespace

// From 1.76 on Boost.Regex is header-only; older versions need a library to link.
static_assert(BOOST_VERSION >= 107600, "Boost.Regex 1.76 or later (libboost1.81-dev)");

namespace {

// Bytes that continue a character: UTF-8's 10xxxxxx, code page 932's second bytes.
std::size_t CharacterLength(const std::string& text, std::size_t at, TextEncoding encoding) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (encoding == TextEncoding::Cp932)
        length = IsCp932Lead(byte) ? 2 : 1;
    else if (byte >= 0xF0)
        length = 4;
    else if (byte >= 0xE0)
        length = 3;
    else if (byte >= 0xC0)
        length = 2;
    return std::min(length, text.size() - at);
}

void AppendByte(std::string& out, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

// One whole character other than a line break, as "." is.
const char* AnyCharacter(TextEncoding encoding) {
    return encoding == TextEncoding::Cp932 ? "(?:[\\x81-\\x9F\\xE0-\\xFC][\\x40-\\x7E\\x80-\\xFC]|["
                                             "^\\n\\r\\x81-\\x9F\\xE0-\\xFC])"
                                           : "(?:[^\\n\\r\\x80-\\xBF][\\x80-\\xBF]*)";
}

std::string MessageFor(boost::regex_constants::error_type code) {
    namespace rc = boost::regex_constants;
    switch (code) {
    case rc::error_paren:
        return VT_("( と ) の対応が取れていません");
    case rc::error_brack:
        return VT_("[ と ] の対応が取れていません");
    case rc::error_brace:
    case rc::error_badbrace:
        return VT_("{ } による回数の指定が正しくありません");
    case rc::error_range:
        return VT_("[ ] の中の範囲が正しくありません");
    case rc::error_escape:
        return VT_("\\ の後が正しくありません");
    case rc::error_badrepeat:
        return VT_("繰り返し (* + ? { }) の前に繰り返すものがありません");
    case rc::error_backref:
        return VT_("後方参照の番号に当たる ( ) がありません");
    case rc::error_ctype:
    case rc::error_collate:
        return VT_("文字クラスの名前が正しくありません");
    case rc::error_complexity:
    case rc::error_space:
    case rc::error_stack:
        return VT_("複雑すぎます");
    default:
        return VT_("書き方が正しくありません");
    }
}

} // namespace

std::string TranslatePattern(const std::string& pattern, TextEncoding encoding,
                             std::string& error) {
    std::string out;
    bool inClass = false, quoted = false;
    for (std::size_t at = 0; at < pattern.size();) {
        const auto byte = static_cast<unsigned char>(pattern[at]);
        if (byte >= 0x80) {
            if (inClass) {
                error = VT_("[ ] の中には ASCII の文字だけが使えます");
                return {};
            }
            // A whole character as one group, so that a repeat after it repeats all of
            // it; in code page 932 its second byte may be an ASCII letter, which must not
            // fold. Within \Q...\E the group would be taken as text: the quote is closed
            // around it.
            const std::size_t length = CharacterLength(pattern, at, encoding);
            if (quoted)
                out += "\\E";
            out += encoding == TextEncoding::Cp932 ? "(?-i:" : "(?:";
            for (std::size_t n = 0; n < length; ++n)
                AppendByte(out, static_cast<unsigned char>(pattern[at + n]));
            out += ')';
            if (quoted)
                out += "\\Q";
            at += length;
            continue;
        }
        if (quoted) {
            if (pattern.compare(at, 2, "\\E") == 0) {
                quoted = false;
                out += "\\E";
                at += 2;
            } else {
                out += pattern[at++];
            }
            continue;
        }
        if (byte == '\\' && at + 1 < pattern.size()) {
            const auto next = static_cast<unsigned char>(pattern[at + 1]);
            if (next >= 0x80) { // an escaped multi-byte character is that character
                ++at;
                continue;
            }
            quoted = !inClass && next == 'Q';
            out.append(pattern, at, 2);
            at += 2;
            continue;
        }
        if (inClass) {
            if (byte == '[' && at + 1 < pattern.size() &&
                std::strchr(":=.", pattern[at + 1]) != nullptr) {
                // [:alpha:] and the like: copied to their closing ":]".
                const std::string close{pattern[at + 1], ']'};
                const std::size_t end = pattern.find(close, at + 2);
                const std::size_t stop = end == std::string::npos ? pattern.size() : end + 2;
                out.append(pattern, at, stop - at);
                at = stop;
                continue;
            }
            if (byte == ']')
                inClass = false;
            out += pattern[at++];
            continue;
        }
        if (byte == '[') {
            inClass = true;
            out += pattern[at++];
            // A "]" right after "[" or "[^" is a member, not the end.
            if (at < pattern.size() && pattern[at] == '^')
                out += pattern[at++];
            if (at < pattern.size() && pattern[at] == ']')
                out += pattern[at++];
            continue;
        }
        if (byte == '.') {
            out += AnyCharacter(encoding);
            ++at;
            continue;
        }
        out += pattern[at++];
    }
    return out;
}

std::string FirstBytes(const std::string& pattern, bool caseSensitive) {
    // No "|" outside ( ) and [ ]: else a match may start with another alternative.
    int depth = 0;
    bool inClass = false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '\\')
            ++at;
        else if (inClass)
            inClass = c != ']';
        else if (c == '[')
            inClass = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '|' && depth == 0)
            return {};
    }
    std::size_t at = 0;
    for (;;) { // ^ and \b take no character
        if (pattern.compare(at, 1, "^") == 0)
            at += 1;
        else if (pattern.compare(at, 2, "\\b") == 0)
            at += 2;
        else
            break;
    }
    if (at >= pattern.size())
        return {};
    const auto first = static_cast<unsigned char>(pattern[at]);
    const bool plain =
        first < 0x80 && (std::isalnum(first) || std::strchr(" _-:=/,;'\"<>@#%&!~`", first));
    // A repeat that allows none ("a?", "a*", "a{0,2}") leaves the first character open.
    const bool optional = at + 1 < pattern.size() && std::strchr("?*{", pattern[at + 1]);
    if (!plain || first == 0 || optional)
        return {};
    std::string bytes(1, static_cast<char>(first));
    if (!caseSensitive && std::isalpha(first))
        bytes = {static_cast<char>(std::tolower(first)), static_cast<char>(std::toupper(first))};
    return bytes;
}

struct RegexMatcher::Compiled {
    boost::regex Expression;
};

RegexMatcher::RegexMatcher(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}

RegexMatcher::~RegexMatcher() = default;

std::unique_ptr<RegexMatcher> RegexMatcher::Make(const std::string& pattern, bool caseSensitive,
                                                 TextEncoding encoding, std::string& error) {
    const std::string prefix = VT_("正規表現が正しくありません: ");
    std::string why;
    const std::string translated = TranslatePattern(pattern, encoding, why);
    if (!why.empty()) {
        error = prefix + why;
        return nullptr;
    }
    auto compiled = std::make_unique<Compiled>();
    try {
        boost::regex::flag_type flags = boost::regex::perl;
        if (!caseSensitive)
            flags |= boost::regex::icase;
        compiled->Expression.assign(translated, flags);
    } catch (const boost::regex_error& failure) {
        error = prefix + MessageFor(failure.code());
        return nullptr;
    }
    auto matcher = std::unique_ptr<RegexMatcher>(new RegexMatcher(std::move(compiled)));
    matcher->firstBytes_ = FirstBytes(pattern, caseSensitive);
    return matcher;
}

std::optional<FoundMatch> RegexMatcher::Search(const char* begin, const char* from, const char* end,
                                               bool hasPrevious, bool lineEnds) const {
    auto flags = boost::match_not_dot_newline | boost::match_not_null;
    if (from > begin || hasPrevious)
        flags |= boost::match_prev_avail;
    if (!lineEnds)
        flags |= boost::match_not_eol;
    boost::cmatch match;
    if (!boost::regex_search(from, end, match, compiled_->Expression, flags))
        return std::nullopt;
    return FoundMatch{static_cast<std::size_t>(match[0].first - begin),
                      static_cast<std::size_t>(match.length(0))};
}

std::optional<FoundMatch> RegexMatcher::Find(const TextBlock& block, std::size_t from,
                                             std::size_t& resume) const {
    const char* data = block.Data;
    // Only whole lines are searched: up to the last line break, or the unterminated last
    // line at the text's end. A line longer than the widest block is searched in windows.
    std::size_t end = block.Size;
    bool window = false;
    if (!block.TextEnd) {
        if (block.LinesEnd > from)
            end = block.LinesEnd;
        else if (!block.Widest) {
            resume = from; // a larger block, please
            return std::nullopt;
        } else
            window = true;
    }
    // Matches that start in a window's last kOverlap bytes are left to the next window.
    const std::size_t keep = window ? end - kOverlap : end;
    for (std::size_t at = from; at < keep;) {
        // On to where a match can start: memchr is many times faster than the engine's
        // own skipping.
        if (!firstBytes_.empty()) {
            at = FindFirstOf(data, at, end, firstBytes_);
            if (at >= keep)
                break;
        }
        // A few KiB of whole lines at a time: the engine's bound on the work of one search
        // grows with the square of its length, so a pattern that backtracks without end
        // gives up within a fraction of a second.
        std::size_t stop = end;
        if (at + kChunk < end) {
            const void* lineBreak = std::memchr(data + at + kChunk, '\n', end - at - kChunk);
            if (lineBreak)
                stop = static_cast<std::size_t>(static_cast<const char*>(lineBreak) - data) + 1;
        }
        std::optional<FoundMatch> found =
            Search(data, data + at, data + stop, block.HasPrevious, !window || stop < end);
        if (!found) {
            at = stop;
            continue;
        }
        if (found->Start >= keep)
            break;
        const char* start = data + found->Start;
        const void* lineBreak = std::memchr(start, '\n', found->Length);
        if (!lineBreak)
            return found;
        // It runs into the next line (through \s, [^x] or \n): look within the line alone.
        const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(lineBreak) - data);
        found = Search(data, start, data + lineEnd, block.HasPrevious, true);
        if (found)
            return found;
        at = lineEnd + 1;
    }
    resume = keep;
    return std::nullopt;
}
