// Lines in the terminal decoder: CR, BS, LF and erase mixes against the final lines with
// overwriting on and off, overwriting by character in UTF-8 and code page 932, the
// styles of what was overwritten, a progress line of many updates left as one line, and
// lines that only ever grow committed in bounded parts.
#include "TerminalDecoder.h"
#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One stream and the two texts it should leave. Decode feeds the bytes in a single Append and then
// calls Finish, so the last unterminated line is part of the text being compared.
struct LinesCase {
    const char* Name;
    std::string Bytes;
    std::string Overwritten; // with Overwrite on
    std::string Plain;       // with Overwrite off
};

class Lines : public testing::TestWithParam<LinesCase> {};

// Decodes the same bytes twice with one options object: first as default-constructed, which the
// Overwritten column expects to overwrite, then with Overwrite turned off.
TEST_P(Lines, EndAsATerminalLeavesThem) {
    const LinesCase& c = GetParam();
    TerminalOptions options;
    EXPECT_EQ(Decode(c.Bytes, options).Text, c.Overwritten) << "overwrite on";
    // With Overwrite off, the Plain column expects a CR that is not part of CR LF to become a line
    // break, and BS to be kept as a byte.
    options.Overwrite = false;
    EXPECT_EQ(Decode(c.Bytes, options).Text, c.Plain) << "overwrite off";
}

// ShorterOverwriteKeepsTheRest, traced: "12345" puts the column at 5, CR moves it to 0, and "67"
// replaces '1' and '2' to give "67345". EraseTheLineKeepsTheColumn: two BS leave the column at 4,
// and 2K blanks the line without moving it, so Z lands after four spaces.
INSTANTIATE_TEST_SUITE_P(
    Mixes, Lines,
    testing::Values(
        LinesCase{"LineFeeds", "a\nb\n\nc", "a\nb\n\nc", "a\nb\n\nc"},
        LinesCase{"CarriageReturnLineFeed", "a\r\nb\r\n", "a\nb\n", "a\nb\n"},
        LinesCase{"ReturnOverwrites", "abc\rX", "Xbc", "abc\nX"},
        LinesCase{"ReturnAtTheEnd", "abc\r", "abc", "abc\n"},
        LinesCase{"LongerOverwrite", "ab\rwxyz\n", "wxyz\n", "ab\nwxyz\n"},
        LinesCase{"ShorterOverwriteKeepsTheRest", "12345\r67\n", "67345\n", "12345\n67\n"},
        LinesCase{"Progress", "progress 9%\rprogress 10%\rprogress 100%\ndone",
                  "progress 100%\ndone", "progress 9%\nprogress 10%\nprogress 100%\ndone"},
        LinesCase{"ReturnsBeforeLineFeed", "a\r\r\nb", "a\nb", "a\n\nb"},
        LinesCase{"ReturnAfterLineFeed", "a\n\rb", "a\nb", "a\n\nb"},
        LinesCase{"ReturnOnEmptyLine", "\r\rx", "x", "\n\nx"},
        LinesCase{"Backspace", "ab\bc", "ac", "ab\bc"},
        LinesCase{"BackspaceNotBeforeTheStart", "\b\bx", "x", "\b\bx"},
        LinesCase{"BackspacesThenOverwrite", "abc\b\b\bX", "Xbc", "abc\b\b\bX"},
        LinesCase{"BackspaceLeavesTheLine", "abc\b\n", "abc\n", "abc\b\n"},
        LinesCase{"BackspaceStaysInItsLine", "ab\n\bc", "ab\nc", "ab\n\bc"},
        LinesCase{"Spinner", "work |\b/\b-\b\\\b done", "work  done", "work |\b/\b-\b\\\b done"},
        LinesCase{"TabIsACharacter", "a\tb\rXY", "XYb", "a\tb\nXY"},
        LinesCase{"EraseToTheEnd", "long text\r\x1b[Kshort", "short", "long text\nshort"},
        LinesCase{"EraseTheLine", "abcdef\r\x1b[2Kxy", "xy", "abcdef\nxy"},
        LinesCase{"EraseTheLineKeepsTheColumn", "abcdef\b\b\x1b[2KZ", "    Z", "abcdef\b\bZ"},
        LinesCase{"EraseToTheCursor", "abcdef\b\b\x1b[1KZ", "    Zf", "abcdef\b\bZ"},
        LinesCase{"EraseBeforeAnyText", "\x1b[K\x1b[1K\x1b[2Kx", "x", "x"},
        LinesCase{"EraseInFinishedLineNotReached", "abc\n\x1b[2K", "abc\n", "abc\n"},
        LinesCase{"OtherEraseIgnored", "abc\r\x1b[3K\x1b[?2Kx", "xbc", "abc\nx"},
        LinesCase{"Utf8Overwrite",
                  "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\rab", // "日本語"
                  "ab\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nab"},
        LinesCase{"Utf8OverwrittenByWide", "abc\r\xe6\x97\xa5\xe6\x9c\xac",
                  "\xe6\x97\xa5\xe6\x9c\xac"
                  "c",
                  "abc\n\xe6\x97\xa5\xe6\x9c\xac"},
        LinesCase{"Utf8Backspace", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\b\bx",
                  "\xe6\x97\xa5x\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\b\bx"},
        LinesCase{"Utf8FourBytes",
                  "a\xf0\x9f\x98\x80"
                  "b\b\b\xc3\xa9",
                  "a\xc3\xa9"
                  "b",
                  "a\xf0\x9f\x98\x80"
                  "b\b\b\xc3\xa9"},
        LinesCase{"BrokenUtf8CountsByteByByte", "\xff\xfe\x80x\r12", "12\x80x",
                  "\xff\xfe\x80x\n12"}),
    [](const testing::TestParamInfo<LinesCase>& testInfo) {
        // gtest builds test names from the Name field, so each one must be unique and made only of
        // letters, digits and underscores.
        return std::string(testInfo.param.Name);
    });

struct Cp932Case {
    const char* Name;
    std::string Bytes;
    std::string Overwritten;
};

class Cp932Lines : public testing::TestWithParam<Cp932Case> {};

// Only the encoding changes; Overwrite keeps its default, which the single expected column
// assumes.
TEST_P(Cp932Lines, OverwriteByCharacter) {
    TerminalOptions options;
    options.Encoding = TextEncoding::Cp932;
    EXPECT_EQ(Decode(GetParam().Bytes, options).Text, GetParam().Overwritten);
}

// 日 93FA, 本 967B, 語 8CEA, 亜 889F (its trail byte is a lead byte too), 表 955C (its
// trail byte is "\"), ｱ B1 (half-width, one byte).
INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Lines,
    testing::Values(
        Cp932Case{"ReturnOverwrites", "\x93\xfa\x96\x7b\x8c\xea\rab", "ab\x8c\xea"},
        Cp932Case{"WideOverwritesNarrow", "abc\r\x93\xfa",
                  "\x93\xfa"
                  "bc"},
        Cp932Case{"Backspace", "\x93\xfa\x96\x7b\bx", "\x93\xfax"},
        Cp932Case{"BackspaceOverTrailThatIsALead", "a\x88\x9f\x88\x9f\bX", "a\x88\x9fX"},
        Cp932Case{"BackspaceAfterTrailThatIsALead", "\x88\x9fX\bY", "\x88\x9fY"},
        Cp932Case{"BackspaceOverBackslashTrail", "\x95\x5c\x95\x5c\bX", "\x95\x5cX"},
        Cp932Case{"HalfWidthIsOneByte", "\xb1\xb1\x93\xfa\b\bX", "\xb1X\x93\xfa"},
        Cp932Case{"LeadRunBackspace", "\x88\x9f\x88\x9f\x88\x9f\b\bX", "\x88\x9fX\x88\x9f"}),
    [](const testing::TestParamInfo<Cp932Case>& testInfo) {
        return std::string(testInfo.param.Name);
    });

TEST(TerminalLines, OverwrittenTextTakesTheStyleOfWhatOverwroteIt) {
    // The lambda lets red be const. The cases tie ESC[31m to palette 1 and ESC[32m to palette 2.
    const TextStyle red = [] {
        TextStyle style;
        style.Foreground = TextColour::FromPalette(1);
        return style;
    }();
    TextStyle green;
    green.Foreground = TextColour::FromPalette(2);
    struct Case {
        std::string Bytes;
        std::string Text;
        std::vector<StyleRun> Styles;
    };
    // First case: X is written in the default style over 'r', so the red run shrinks to [1,3) over
    // "ed" and X adds no run. Fourth case: three BS go back to column 1, and a default X replaces
    // 'b', splitting red [0,1) from green [2,4). Last case: the second line starts at offset 3,
    // after "ab\n".
    const std::vector<Case> cases = {
        {"\x1b[31mred\x1b[0m\rX", "Xed", {{1, 3, red}}},
        {"abc\r\x1b[32mX", "Xbc", {{0, 1, green}}},
        {"\x1b[31mabcdef\r\x1b[32mXY\x1b[0mZ", "XYZdef", {{0, 2, green}, {3, 6, red}}},
        {"\x1b[31mab\x1b[32mcd\b\b\b\x1b[0mX", "aXcd", {{0, 1, red}, {2, 4, green}}},
        {"\x1b[31mab\x1b[0mcd\r\x1b[31m\xe6\x97\xa5",
         "\xe6\x97\xa5"
         "bcd",
         {{0, 4, red}}},
        {"\x1b[31mabcdef\b\b\b\x1b[0m\x1b[K", "abc", {{0, 3, red}}},
        {"\x1b[31mab\x1b[0m\n\x1b[32mx\ry", "ab\ny", {{0, 2, red}, {3, 4, green}}},
    };
    // Each case is decoded whole and then finished. The bytes are printed on failure, because the
    // cases have no names.
    for (const Case& c : cases) {
        const Shown shown = Decode(c.Bytes);
        EXPECT_EQ(shown.Text, c.Text) << c.Bytes;
        EXPECT_EQ(shown.Styles, c.Styles) << c.Bytes;
    }
}

// 10,000 updates of one progress line are one line: nothing is committed before its
// line ends, and the current line holds only the last update.
TEST(TerminalLines, ManyUpdatesOfOneLineLeaveOneLine) {
    // Each update starts with CR, so it overwrites the previous one. The bar grows by n/500, which
    // gives 20 '#' at n = 10000.
    std::string stream;
    for (int n = 1; n <= 10000; ++n)
        stream += "\r\x1b[32m" + std::to_string(n) + "/10000\x1b[0m [" +
                  std::string(static_cast<std::size_t>(n / 500), '#') + "]";
    // The green run in the last update covers only "10000/10000", 11 bytes, which is why End is 11
    // below.
    const std::string last = "10000/10000 [" + std::string(20, '#') + "]";
    TerminalDecoder decoder;
    // Pieces of 4096 bytes cut updates and escape sequences wherever they fall. No piece may
    // commit anything, because no LF has come yet.
    for (const std::string& piece : Pieces(stream, 4096)) {
        decoder.Append(piece.data(), piece.size());
        EXPECT_TRUE(decoder.TakeCommitted().Text.empty());
    }
    // The current line holds the last update's text without its escape sequences.
    EXPECT_EQ(decoder.CurrentLine(), last);
    decoder.Append("\n", 1);
    const DecodedText committed = decoder.TakeCommitted();
    EXPECT_EQ(committed.Text, last + "\n");
    // The brackets and '#' are in the default style, which adds no run, so only the green number
    // remains.
    ASSERT_EQ(committed.Styles.size(), 1u);
    EXPECT_EQ(committed.Styles[0].End, 11u);
    EXPECT_EQ(decoder.CurrentLine(), "");
}

// A line that only grows is committed in parts of at most kMaxLineBytes, at the same
// places whatever the pieces; a CR then reaches back to the start of the last part.
TEST(TerminalLines, EndlessLineIsCommittedInParts) {
    const std::size_t limit = TerminalDecoder::kMaxLineBytes;
    // 3 × limit + 10 bytes should commit three full parts and leave 10 'a' on the current line.
    const std::string line(limit * 3 + 10, 'a');
    // 1 << 30 exceeds the stream, so that size means a single Append. The other sizes check that
    // the cuts land at the same places however the bytes arrive.
    for (const std::size_t piece : {std::size_t(1) << 30, std::size_t(1000), limit}) {
        TerminalDecoder decoder;
        // The trailing CR can only return to the start of the uncommitted 10 bytes, so X replaces
        // the first of them and leaves "X" followed by nine 'a'.
        for (const std::string& part : Pieces(line + "\rX", piece)) {
            decoder.Append(part.data(), part.size());
            // Checked after every Append, not just at the end, so the line never exceeds the limit
            // even in the middle of the stream.
            EXPECT_LE(decoder.CurrentLine().size(), limit);
        }
        // TakeCommitted is never called here; CommittedSize still counts the committed bytes.
        EXPECT_EQ(decoder.CommittedSize(), limit * 3);
        EXPECT_EQ(decoder.CurrentLine(), "X" + std::string(9, 'a')) << "pieces of " << piece;
    }
    // Parts end on a character's start.
    std::string wide;
    // Three-byte UTF-8 characters, repeated until there are at least limit + 10 bytes.
    while (wide.size() < limit + 10)
        wide += "\xe6\x97\xa5";
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932}) {
        // In code page 932 the bytes are read as two-byte pairs of 0x88, so the check expects the
        // cut at an even offset.
        const std::string text =
            encoding == TextEncoding::Utf8 ? wide : std::string(limit + 12, '\x88');
        TerminalOptions options;
        options.Encoding = encoding;
        TerminalDecoder decoder(options);
        decoder.Append(text.data(), text.size());
        EXPECT_EQ(decoder.CommittedSize() % (encoding == TextEncoding::Utf8 ? 3 : 2), 0u);
        const std::string shown = decoder.TakeCommitted().Text + decoder.CurrentLine();
        // EXPECT_TRUE instead of EXPECT_EQ, so a failure prints two sizes rather than strings of
        // kMaxLineBytes length. Committed text plus the current line must equal the input exactly,
        // with nothing lost or doubled at the cut.
        EXPECT_TRUE(shown == text) << shown.size() << " bytes shown of " << text.size();
    }
}

// The end of the stream keeps what was cut: the bytes of a cut character, the line
// after a last CR; a cut sequence is dropped.
TEST(TerminalLines, FinishCommitsTheLastLine) {
    struct Case {
        bool Overwrite;
        std::string Bytes;
        std::string Text;
    };
    // In "abc\rX" with overwrite on, Finish commits "Xbc" and adds no line break. In "ab\r" with
    // overwrite off, the trailing CR still becomes "\n".
    for (const Case& c : std::vector<Case>{{true, "abc\rX", "Xbc"},
                                           {true, "ab\xe6\x97", "ab\xe6\x97"},
                                           {false, "ab\r", "ab\n"},
                                           {true, "ab\x1b[3", "ab"},
                                           {false, "ab\x1b]0;t", "ab"}}) {
        TerminalOptions options;
        options.Overwrite = c.Overwrite;
        TerminalDecoder decoder(options);
        decoder.Append(c.Bytes.data(), c.Bytes.size());
        decoder.Finish();
        EXPECT_EQ(decoder.TakeCommitted().Text, c.Text) << c.Bytes;
        // After Finish, everything has been committed, so the current line is empty.
        EXPECT_EQ(decoder.CurrentLine(), "");
    }
}
