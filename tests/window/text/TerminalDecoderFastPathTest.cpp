// The decoder takes a whole line of text in one stretch where it can (hidden controls, a
// CR LF and cut escapes included) and goes byte by byte otherwise. Fed one byte at a time
// it nearly always goes byte by byte, so a stream decoded whole, in random pieces and a
// byte at a time must agree: for a table of streams aimed at the whole-line path's edges,
// and for seeded random streams made of the same kinds of fragments.
#include "TerminalDecoder.h"
#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Whole, byte by byte and in random pieces (from `seed`): the same text and styles.
void ExpectSameEveryWay(const std::string& stream, TerminalOptions options, unsigned seed) {
    const Shown whole = Decode(stream, options);
    const Shown bytes = DecodePieces(Pieces(stream, 1), options);
    ASSERT_EQ(whole.Text, bytes.Text) << testing::PrintToString(stream);
    ASSERT_EQ(whole.Styles, bytes.Styles) << testing::PrintToString(stream);
    std::mt19937 random(seed);
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 9)(random);
        pieces.push_back(stream.substr(at, size));
        at += size;
    }
    const Shown cut = DecodePieces(pieces, options);
    ASSERT_EQ(whole.Text, cut.Text) << testing::PrintToString(stream);
    ASSERT_EQ(whole.Styles, cut.Styles) << testing::PrintToString(stream);
}

struct LineCase {
    const char* Name;
    std::string Bytes;
    std::string Overwritten; // shown with Overwrite on
    std::string Broken;      // shown with Overwrite off
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.Name;
}

// The whole-line path's edges: what it skips and where it must stop.
const std::vector<LineCase>& LineCases() {
    static const std::vector<LineCase> cases = {
        {"HiddenControls",
         "a\x01\x0b\x7f"
         "b\x1f\n",
         "ab\n", "ab\n"},
        {"CrLf", "ab\r\ncd\r\n", "ab\ncd\n", "ab\ncd\n"},
        {"CrAtTheStart", "\rab\n\r\x01x\n", "ab\nx\n", "\nab\n\nx\n"},
        {"CrInTheLine", "abc\rX\n", "Xbc\n", "abc\nX\n"},
        {"CrCrLf", "ab\r\r\ncd\n", "ab\ncd\n", "ab\n\ncd\n"},
        {"CrThenHidden", "ab\r\x01\ncd\n", "ab\ncd\n", "ab\ncd\n"},
        {"BackspaceStops", "ab\bX\n", "aX\n", "ab\bX\n"},
        {"EscCutByControl",
         "a\x1b\x01"
         "b\x1b\n",
         "ab\n", "ab\n"},
        {"EscCancelled",
         "a\x1b\x18"
         "b\x1b\x1a"
         "c\n",
         "abc\n", "abc\n"},
        {"EscCutByHighByte", "a\x1b\xc3\xa9\n", "a\xc3\xa9\n", "a\xc3\xa9\n"},
        {"EscEscSequence", "a\x1b\x1b[1mb\x1b[0m\n", "ab\n", "ab\n"},
        {"EscDelIgnored", "a\x1b\x7f[31mb\x1b[0m\n", "ab\n", "ab\n"},
        {"EscCutByCr", "abc\x1b\rX\n", "Xbc\n", "abc\nX\n"},
        {"EscAtTheEnd", "ab\x1b", "ab", "ab"},
        {"CrAtTheEnd", "ab\r", "ab", "ab\n"},
        {"ByteRange",
         [] {
             std::string all;
             for (int round = 0; round < 2; ++round)
                 for (int byte = 0; byte < 256; ++byte)
                     all += static_cast<char>(byte);
             return all;
         }(),
         "", ""},
    };
    return cases;
}

class WholeLinePath : public testing::TestWithParam<LineCase> {};

TEST_P(WholeLinePath, DecodesAsByteByByte) {
    const LineCase& c = GetParam();
    for (const bool overwrite : {true, false}) {
        TerminalOptions options;
        options.Overwrite = overwrite;
        const std::string expected = overwrite ? c.Overwritten : c.Broken;
        if (!expected.empty() || c.Bytes.empty()) {
            EXPECT_EQ(Decode(c.Bytes, options).Text, expected) << "overwrite " << overwrite;
        }
        ExpectSameEveryWay(c.Bytes, options, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, WholeLinePath, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& c) {
                             return std::string(c.param.Name);
                         });

// Seeded random streams of text, escapes (whole, cut, cancelled), line controls and
// characters of several bytes, in both line modes and both encodings.
TEST(WholeLinePath, RandomStreamsDecodeAsByteByByte) {
    const std::vector<std::string> fragments = {"a",
                                                "text ",
                                                "\t",
                                                "\xe6\x97\xa5",
                                                "\xc3",
                                                "\x80",
                                                "\xff",
                                                "\x93\xfa",
                                                "\x95\x5c",
                                                "\r",
                                                "\n",
                                                "\r\n",
                                                "\b",
                                                "\x01",
                                                "\x0b",
                                                "\x7f",
                                                "\x18",
                                                "\x1a",
                                                "\x1b",
                                                "\x1b[",
                                                "\x1b[3",
                                                "m",
                                                "[",
                                                "\x1b[31m",
                                                "\x1b[0m",
                                                "\x1b[1;38;5;208m",
                                                "\x1b[38;2;1;2;3m",
                                                "\x1b[K",
                                                "\x1b[1K",
                                                "\x1b[2K",
                                                "\x1b[?25l",
                                                "\x1b]0;title\x07",
                                                "\x1b]8;;x\x1b\\",
                                                "\x1b\\",
                                                "\x1b(B",
                                                "\x1bP",
                                                "\x1b\x37"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (int n = 0; n < 4000; ++n) {
        std::string stream;
        for (std::size_t count = length(random); count > 0; --count)
            stream += fragments[pick(random)];
        TerminalOptions options;
        options.Overwrite = n % 2 == 0;
        options.Encoding = n % 4 < 2 ? TextEncoding::Utf8 : TextEncoding::Cp932;
        ExpectSameEveryWay(stream, options, static_cast<unsigned>(n));
    }
}

} // namespace
