// The terminal decoder's escape sequences: each form of "select graphic rendition" against
// the style runs it gives, every other sequence and control hidden, malformed and cut
// sequences neither shown nor swallowing more than a bounded stretch, and any stream
// cut into pieces at any place decoding as it does whole.
#include "TerminalDecoder.h"
#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a style: Fg(1).Bold() and so on.
struct S {
    // Accumulates one TextStyle; each setter returns *this so cases read as S().Fg(1).Bold().
    TextStyle Style;
    // Palette forms take an index; the Rgb forms take 24-bit colour channels.
    S& Fg(unsigned index) {
        Style.Foreground = TextColour::FromPalette(index);
        return *this;
    }
    S& Bg(unsigned index) {
        Style.Background = TextColour::FromPalette(index);
        return *this;
    }
    S& FgRgb(unsigned red, unsigned green, unsigned blue) {
        Style.Foreground = TextColour::FromRgb(red, green, blue);
        return *this;
    }
    S& BgRgb(unsigned red, unsigned green, unsigned blue) {
        Style.Background = TextColour::FromRgb(red, green, blue);
        return *this;
    }
    S& Bold() {
        Style.Bold = true;
        return *this;
    }
    S& Faint() {
        Style.Faint = true;
        return *this;
    }
    S& Italic() {
        Style.Italic = true;
        return *this;
    }
    S& Underline() {
        Style.Underline = true;
        return *this;
    }
    S& Inverse() {
        Style.Inverse = true;
        return *this;
    }
};

// Runs are half-open byte ranges of the shown text: "red" at the start is Run(0, 3, …).
StyleRun Run(std::size_t start, std::size_t end, S style) {
    return StyleRun{start, end, style.Style};
}

} // namespace

// Bytes are fed to the decoder, Text is what must show, and Styles lists only the stretches in a
// non-default style. Default-styled text, like " plain" after a reset, has no run.
struct SgrCase {
    const char* Name;
    std::string Bytes;
    std::string Text;
    std::vector<StyleRun> Styles;
};

class Sgr : public testing::TestWithParam<SgrCase> {};

TEST_P(Sgr, GivesTheStyleRuns) {
    const SgrCase& c = GetParam();
    // Decodes in one piece with default options.
    const Shown shown = Decode(c.Bytes);
    EXPECT_EQ(shown.Text, c.Text);
    EXPECT_EQ(shown.Styles, c.Styles);
}

// Background codes keep the current foreground, and 39 or 49 reset just one colour. 4:0 ends
// underline, while 21 starts it. A bad extended colour drops only its own parameters (38;2;1;256;3
// goes, then 4 applies), but an unknown selector after 38 drops the rest of the sequence. A
// private marker or an intermediate byte makes the sequence not count as SGR at all.
INSTANTIATE_TEST_SUITE_P(
    Forms, Sgr,
    testing::Values(
        SgrCase{"Red", "\x1b[31mred\x1b[0m plain", "red plain", {Run(0, 3, S().Fg(1))}},
        SgrCase{"EachOfTheEightColours",
                "\x1b[30ma\x1b[37mb\x1b[40mc\x1b[47md",
                "abcd",
                {Run(0, 1, S().Fg(0)), Run(1, 2, S().Fg(7)), Run(2, 3, S().Fg(7).Bg(0)),
                 Run(3, 4, S().Fg(7).Bg(7))}},
        SgrCase{"Bright",
                "\x1b[90ma\x1b[97mb\x1b[100mc\x1b[107md",
                "abcd",
                {Run(0, 1, S().Fg(8)), Run(1, 2, S().Fg(15)), Run(2, 3, S().Fg(15).Bg(8)),
                 Run(3, 4, S().Fg(15).Bg(15))}},
        SgrCase{"Palette256",
                "\x1b[38;5;208ma\x1b[48;5;17mb",
                "ab",
                {Run(0, 1, S().Fg(208)), Run(1, 2, S().Fg(208).Bg(17))}},
        SgrCase{"Palette256WithColons",
                "\x1b[38:5:208ma\x1b[48:5:0mb",
                "ab",
                {Run(0, 1, S().Fg(208)), Run(1, 2, S().Fg(208).Bg(0))}},
        SgrCase{"Rgb",
                "\x1b[38;2;10;20;30ma\x1b[48;2;255;0;128mb",
                "ab",
                {Run(0, 1, S().FgRgb(10, 20, 30)),
                 Run(1, 2, S().FgRgb(10, 20, 30).BgRgb(255, 0, 128))}},
        SgrCase{
            "RgbWithColonsAndColourSpace",
            "\x1b[38:2::10:20:30ma\x1b[48:2:1:4:5:6mb",
            "ab",
            {Run(0, 1, S().FgRgb(10, 20, 30)), Run(1, 2, S().FgRgb(10, 20, 30).BgRgb(4, 5, 6))}},
        SgrCase{"RgbWithColonsWithoutColourSpace",
                "\x1b[38:2:10:20:30ma",
                "a",
                {Run(0, 1, S().FgRgb(10, 20, 30))}},
        SgrCase{"DefaultColours",
                "\x1b[31;42ma\x1b[39mb\x1b[49mc",
                "abc",
                {Run(0, 1, S().Fg(1).Bg(2)), Run(1, 2, S().Bg(2))}},
        SgrCase{"Attributes",
                "\x1b[1ma\x1b[2mb\x1b[3mc\x1b[4md\x1b[7me",
                "abcde",
                {Run(0, 1, S().Bold()), Run(1, 2, S().Bold().Faint()),
                 Run(2, 3, S().Bold().Faint().Italic()),
                 Run(3, 4, S().Bold().Faint().Italic().Underline()),
                 Run(4, 5, S().Bold().Faint().Italic().Underline().Inverse())}},
        SgrCase{"AttributeResets",
                "\x1b[1;2;3;4;7;31ma\x1b[22mb\x1b[23mc\x1b[24md\x1b[27me",
                "abcde",
                {Run(0, 1, S().Fg(1).Bold().Faint().Italic().Underline().Inverse()),
                 Run(1, 2, S().Fg(1).Italic().Underline().Inverse()),
                 Run(2, 3, S().Fg(1).Underline().Inverse()), Run(3, 4, S().Fg(1).Inverse()),
                 Run(4, 5, S().Fg(1))}},
        SgrCase{"UnderlineKinds",
                "\x1b[4:3ma\x1b[4:0mb\x1b[21mc",
                "abc",
                {Run(0, 1, S().Underline()), Run(2, 3, S().Underline())}},
        SgrCase{"EmptyIsReset", "\x1b[1;31ma\x1b[mb", "ab", {Run(0, 1, S().Fg(1).Bold())}},
        SgrCase{"TrailingEmptyIsReset", "\x1b[1;ma", "a", {}},
        SgrCase{"LeadingEmptyIsReset",
                "\x1b[31ma\x1b[;1mb",
                "ab",
                {Run(0, 1, S().Fg(1)), Run(1, 2, S().Bold())}},
        SgrCase{"SameStyleJoins", "\x1b[31ma\x1b[31mb\x1b[0;31mc", "abc", {Run(0, 3, S().Fg(1))}},
        SgrCase{"StyleCarriesOverLines",
                "\x1b[32ma\nb\x1b[0m\nc",
                "a\nb\nc",
                {Run(0, 1, S().Fg(2)), Run(2, 3, S().Fg(2))}},
        SgrCase{"UnderlineColourSkipped",
                "\x1b[58;5;3;1ma\x1b[58;2;1;2;3;3mb",
                "ab",
                {Run(0, 1, S().Bold()), Run(1, 2, S().Bold().Italic())}},
        SgrCase{"UndrawnAttributesIgnored", "\x1b[5;8;9;53;25;28;29ma", "a", {}},
        SgrCase{
            "PaletteIndexTooLarge", "\x1b[1;38;5;300;3ma", "a", {Run(0, 1, S().Bold().Italic())}},
        SgrCase{"RgbValueTooLarge", "\x1b[38;2;1;256;3;4ma", "a", {Run(0, 1, S().Underline())}},
        SgrCase{"ExtendedColourCutShort",
                "\x1b[1;38;5ma\x1b[38;2;1;2mb",
                "ab",
                {Run(0, 2, S().Bold())}},
        SgrCase{"UnknownColourSelectorEndsTheSequence", "\x1b[38;7;1;4ma", "a", {}},
        SgrCase{"HugeNumber", "\x1b[99999999999999999999999;1ma", "a", {Run(0, 1, S().Bold())}},
        SgrCase{"PrivateMarkerIsNoSgr", "\x1b[?1ma\x1b[>4;2mb", "ab", {}},
        SgrCase{"EscapeRestartsTheSequence", "\x1b[31\x1b[1mx", "x", {Run(0, 1, S().Bold())}},
        SgrCase{"IntermediateIsNoSgr", "\x1b[1 ma", "a", {}}),
    [](const testing::TestParamInfo<SgrCase>& testInfo) {
        // Each case's Name becomes the gtest parameter name.
        return std::string(testInfo.param.Name);
    });

// No Styles field: every case here must leave the text unstyled.
struct HiddenCase {
    const char* Name;
    std::string Bytes;
    std::string Text;
};

class Hidden : public testing::TestWithParam<HiddenCase> {};

// In both line modes: none of these sequences shows or colours anything.
TEST_P(Hidden, ShowsOnlyTheText) {
    const HiddenCase& c = GetParam();
    // Both values of Overwrite are tried, since the two modes handle CR and backspace differently
    // and none of these cases may depend on that.
    for (const bool overwrite : {true, false}) {
        TerminalOptions options;
        options.Overwrite = overwrite;
        const Shown shown = Decode(c.Bytes, options);
        EXPECT_EQ(shown.Text, c.Text) << (overwrite ? "overwrite" : "plain");
        // Checked in both modes: the hidden sequences may not leave a style behind.
        EXPECT_TRUE(shown.Styles.empty());
    }
}

// A cut sequence hides only its own bytes. For example, a line break ends "\x1b[31" and is itself
// kept, CAN cancels and the following "m" shows, and SUB cancels a title so "tle" shows. Cursor
// moves are hidden without moving anything, so "x" and "y" follow "abc". A C1 CSI encoded in UTF-8
// is shown as plain text.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Hidden,
    testing::Values(
        HiddenCase{"CursorAndErase", "\x1b[2J\x1b[Ha\x1b[10;20Hb\x1b[3Ac\x1b[?25l", "abc"},
        HiddenCase{"TitleEndedByBel", "\x1b]0;a title\x07x", "x"},
        HiddenCase{"TitleEndedByStringTerminator", "\x1b]2;a title\x1b\\x", "x"},
        HiddenCase{"Link", "see \x1b]8;id=1;https://example.com/a?b=c\x1b\\here\x1b]8;;\x1b\\.",
                   "see here."},
        HiddenCase{"LinkEndedByBel", "\x1b]8;;file:///tmp/x\x07x\x1b]8;;\x07", "x"},
        HiddenCase{"DeviceControlString", "a\x1bPq#0;2;0;0;0#0~~\x1b\\b", "ab"},
        HiddenCase{"DeviceControlNotEndedByBel", "a\x1bP1\x07x\x1b\\b", "ab"},
        HiddenCase{"ProgramStrings", "\x1b_Gf=100;AAAA\x1b\\a\x1b^pm\x1b\\b\x1bXsos\x1b\\c", "abc"},
        HiddenCase{"StringWithText", "\x1b]0;\xe6\x97\xa5\xe6\x9c\xac\x07x", "x"},
        HiddenCase{"TwoByteSequences",
                   "\x1b"
                   "7a\x1b"
                   "8b\x1b=c\x1b>d\x1b"
                   "Ee\x1b"
                   "cf",
                   "abcdef"},
        HiddenCase{"WithIntermediates", "\x1b(Ba\x1b)0b\x1b#8c\x1b %Gd", "abcd"},
        HiddenCase{"OtherControls",
                   std::string("a\0b\x07"
                               "c\x0b\x0c"
                               "d\x7f\x0e\x0f\x1c"
                               "e",
                               13),
                   "abcde"},
        HiddenCase{"TabKept", "a\tb", "a\tb"},
        HiddenCase{"CursorMovesDoNotMoveTheCursor", "abc\x1b[2Dx\x1b[1Gy", "abcxy"},
        // Malformed and cut sequences.
        HiddenCase{"CutAtTheEnd", "ab\x1b[3", "ab"},
        HiddenCase{"LoneEscapeAtTheEnd", "ab\x1b", "ab"},
        HiddenCase{"CutStringAtTheEnd", "ab\x1b]0;tit", "ab"},
        HiddenCase{"ControlCutByLineBreak", "\x1b[31\nabc", "\nabc"},
        HiddenCase{"EscapeCutByLineBreak", "\x1b\nabc", "\nabc"},
        HiddenCase{"ControlCutByText", "\x1b[12\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        HiddenCase{"CancelledByCan", "\x1b[31\x18mx", "mx"},
        HiddenCase{"CancelledBySub", "\x1b]0;ti\x1atle", "tle"},
        HiddenCase{"StringEndedByAnotherSequence", "\x1b]0;t\x1b[2Jx", "x"},
        HiddenCase{"DeleteInsideIgnored", "\x1b[2\x7fJx", "x"},
        HiddenCase{"ParameterAfterIntermediate", "\x1b[1 2Jx", "x"},
        HiddenCase{"EightBitControlsAreText",
                   "\xc2\x9b"
                   "31mx",
                   "\xc2\x9b"
                   "31mx"}),
    [](const testing::TestParamInfo<HiddenCase>& testInfo) {
        // Each case's Name becomes the gtest parameter name.
        return std::string(testInfo.param.Name);
    });

TEST(Sgr, ColonSequenceCutByLineBreakAppliesNothing) {
    // The colon form 38:5:1 is never applied when a line break cuts it, so "ab" stays unstyled and
    // the break itself shows.
    const Shown shown = Decode("\x1b[38:5:1\nab");
    EXPECT_EQ(shown.Text, "\nab");
    EXPECT_TRUE(shown.Styles.empty());
}

// Streams that hold every kind of sequence, characters of several bytes and line
// controls, for cutting into pieces.
const std::vector<std::string>& MixedStreams() {
    // These streams mix SGR in both separator forms, links, titles, DCS, CR and backspace over
    // characters of several bytes, and cut sequences. The last stream breaks UTF-8 characters with
    // a newline, spaces and the end of the stream.
    static const std::vector<std::string> streams = {
        "\x1b[1;38;2;10;20;30mbold\x1b[0m \x1b[38:5:208mor\x1b[m\r\n",
        "a\x1b]8;;https://example.com\x1b\\link\x1b]8;;\x1b\\b\x1b]0;t\x07"
        "c\x1bPq~\x1b\\d",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\r\x1b[32mab\x1b[0m\b\xf0\x9f\x98\x80\n",
        "progress 1%\rprogress 50%\r\x1b[Kdone\nnext\x1b(B\x1b"
        "7\x1b[?25l\x1b[2J\tend\r",
        "\x1b[31\nx\x1b\x18y\x1b[1\xc3\xa9\x1b]0;\xe6\x97\xa5\x1b[4mz\x1b[24m\r\r\n\n\r",
        "\xe6\x97\n\xa5 \xf0\x9f\x98 \xc3",
    };
    return streams;
}

// A stream cut in two at every place, and fed a byte at a time, decodes as it does
// whole: text, styles and where lines end, in both line modes.
TEST(TerminalDecoderPieces, AnyCutDecodesAsWhole) {
    for (const bool overwrite : {true, false}) {
        TerminalOptions options;
        options.Overwrite = overwrite;
        for (const std::string& stream : MixedStreams()) {
            const Shown whole = Decode(stream, options);
            // Running up to and including size covers an empty first piece and an empty second
            // piece too: n bytes give n + 1 splits.
            for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
                const Shown pieces =
                    DecodePieces({stream.substr(0, cut), stream.substr(cut)}, options);
                ASSERT_EQ(pieces.Text, whole.Text) << "cut at " << cut << " of " << stream;
                ASSERT_EQ(pieces.Styles, whole.Styles) << "cut at " << cut << " of " << stream;
            }
            // One byte per piece, so every sequence and every character of several bytes crosses a
            // piece boundary.
            const Shown bytes = DecodePieces(Pieces(stream, 1), options);
            EXPECT_EQ(bytes.Text, whole.Text);
            EXPECT_EQ(bytes.Styles, whole.Styles);
        }
    }
}

TEST(TerminalDecoderPieces, CodePage932CharactersCutDecodeAsWhole) {
    TerminalOptions options;
    options.Encoding = TextEncoding::Cp932;
    // "日本語" with a trail byte that is also a lead byte (0x88 0x9F) and one that is "\".
    const std::string stream = "\x93\xfa\x96\x7b\x8c\xea\x88\x9f\x95\x5c\rab\b\x88\x9f\n";
    const Shown whole = Decode(stream, options);
    // With default options, CR goes back to the line start. "a" replaces the first two-byte
    // character and "b" the second. The backspace steps back over "b", and the following two-byte
    // character replaces it.
    EXPECT_EQ(whole.Text, "a\x88\x9f\x8c\xea\x88\x9f\x95\x5c\n");
    for (std::size_t cut = 0; cut <= stream.size(); ++cut)
        EXPECT_EQ(DecodePieces({stream.substr(0, cut), stream.substr(cut)}, options).Text,
                  whole.Text)
            << "cut at " << cut;
}

// A string that never ends is dropped after kMaxSequenceBytes: what follows shows.
TEST(TerminalDecoderLimits, UnterminatedStringIsCapped) {
    // The cap counts the introducer's bytes. With "\x1b]0;", which is 4 bytes, cap − 4 x's are
    // swallowed and the rest of the 1 MiB body shows as text.
    const std::size_t cap = TerminalDecoder::kMaxSequenceBytes;
    const std::string body(std::size_t(1) << 20, 'x');
    for (const std::string introducer : {"\x1b]0;", "\x1bP", "\x1b_"}) {
        const std::string stream = "a" + introducer + body + "\nvisible";
        // Piece sizes of one huge piece, 4096 bytes and 7 bytes check that the cap is counted
        // across pieces.
        for (const std::size_t piece : {std::size_t(1) << 30, std::size_t(4096), std::size_t(7)}) {
            const Shown shown = DecodePieces(Pieces(stream, piece), TerminalOptions());
            const std::size_t swallowed = cap - introducer.size();
            EXPECT_EQ(shown.Text, "a" + body.substr(swallowed) + "\nvisible")
                << "introducer " << introducer.substr(1) << ", pieces of " << piece;
        }
    }
    // A string of kMaxSequenceBytes, its terminator included, is whole and hidden.
    const std::string fits = "\x1b]0;" + std::string(cap - 6, 't') + "\x1b\\after";
    EXPECT_EQ(Decode(fits).Text, "after");
}

TEST(TerminalDecoderLimits, EndlessControlSequenceIsCapped) {
    const std::size_t cap = TerminalDecoder::kMaxSequenceBytes;
    // The 2 bytes "\x1b[" count toward the cap, so cap − 2 digits are swallowed and the other
    // 2·cap + 2 show with "mx". The dropped sequence applies no style.
    const std::string digits(3 * cap, '1');
    const Shown shown = Decode("\x1b[" + digits + "mx");
    EXPECT_EQ(shown.Text, digits.substr(cap - 2) + "mx");
    EXPECT_TRUE(shown.Styles.empty());
}
