// Find with a regular expression: matches within lines (anchors, CR LF, a class that could
// take a line break), of differing lengths, empty matches skipped, whole characters in
// UTF-8 and code page 932, over every slice size and across a spilled capture's memory and
// file; a line longer than a block; the unterminated last line as it grows; invalid
// patterns and one too complex for the text.
#include "TextSearchTestSupport.h"

#include <string>
#include <vector>

namespace {

constexpr SearchOptions kCase{true, true, TextEncoding::Utf8};
constexpr SearchOptions kNoCase{false, true, TextEncoding::Utf8};
constexpr SearchOptions kCp932Case{true, true, TextEncoding::Cp932};
constexpr SearchOptions kCp932NoCase{false, true, TextEncoding::Cp932};

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

} // namespace

struct RegexCase {
    const char* Name;
    std::string Text;
    std::string Pattern;
    SearchOptions Options;
    Spans Expected; // each match's start and length
};

class RegexFind : public testing::TestWithParam<RegexCase> {};

TEST_P(RegexFind, FindsTheMatches) {
    const RegexCase& c = GetParam();
    for (const auto& model : ModelsOf(c.Text)) {
        for (const std::size_t budget : kBudgets) {
            TextSearch search(*model);
            ASSERT_EQ(search.SetPattern(c.Pattern, c.Options), "");
            SearchInSlices(search, budget);
            EXPECT_EQ(MatchSpans(search), c.Expected)
                << "budget " << budget << (model->Capture() ? " in a capture" : "");
            EXPECT_EQ(search.Count(), c.Expected.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexFind,
    testing::Values(
        RegexCase{"Alternation", "cat dog bird", "cat|bird", kCase, {{0, 3}, {8, 4}}},
        RegexCase{"ClassAndRepeat", "a1 b22 c333 d4", "[a-c]\\d+", kCase, {{0, 2}, {3, 3}, {7, 4}}},
        // Where a match may start is looked for first: a character that may be left out,
        // a word's start, a fold.
        RegexCase{"FirstMayBeLeftOut", "b ab", "a?b", kCase, {{0, 1}, {2, 2}}},
        RegexCase{"WordStart", "xab ab", "\\bab", kCase, {{4, 2}}},
        RegexCase{"FirstFolds", "Ab aB", "ab", kNoCase, {{0, 2}, {3, 2}}},
        RegexCase{"LengthsDiffer", "a aaa aa", "a+", kCase, {{0, 1}, {2, 3}, {6, 2}}},
        RegexCase{"WithoutCase", "Error error ERROR", "e.ROR", kNoCase, {{0, 5}, {6, 5}, {12, 5}}},
        RegexCase{"WithCase", "Error error ERROR", "[Ee]rror", kCase, {{0, 5}, {6, 5}}},
        RegexCase{"StartOfEveryLine", "ab\nab ab\nab", "^ab", kCase, {{0, 2}, {3, 2}, {9, 2}}},
        RegexCase{"EndOfEveryLine", "ab\nab ab\nab", "ab$", kCase, {{0, 2}, {6, 2}, {9, 2}}},
        RegexCase{"WholeLines", "one\n\ntwo\n", "^.*$", kCase, {{0, 3}, {5, 3}}},
        // $ matches before the CR of a CR LF, and the CR is not part of a line's match.
        RegexCase{"EndBeforeCrLf", "ab\r\nab\r\n", "ab$", kCase, {{0, 2}, {4, 2}}},
        RegexCase{"DotStopsBeforeCr", "ab\r\ncd", "b.*", kCase, {{1, 1}}},
        // A match lies within a line: a class or \s that could take the line break does not.
        RegexCase{"NotAcrossALineBreak", "a\nb a b", "a\\sb", kCase, {{4, 3}}},
        RegexCase{"NegatedClassStaysInLine", "x1\n2x3", "x[^a-z]+", kCase, {{0, 2}, {4, 2}}},
        RegexCase{"DotStaysInLine", "a\nb", "a.b", kCase, {}},
        // Empty matches are skipped; a non-empty one at the same place is taken.
        RegexCase{"EmptyMatchesSkipped", "xaay", "a*", kCase, {{1, 2}}},
        RegexCase{"OnlyEmptyMatches", "ab\ncd", "^|$|\\b", kCase, {}},
        RegexCase{"EmptyAlternativeSkipped", "b", "x*|b", kCase, {{0, 1}}},
        // UTF-8: "." and a repeat take whole characters (あ, い).
        RegexCase{"Utf8DotTakesACharacter",
                  "a\xE3\x81\x82"
                  "c",
                  "a.c",
                  kCase,
                  {{0, 5}}},
        RegexCase{"Utf8CharacterRepeats",
                  "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x84",
                  "\xE3\x81\x82+",
                  kCase,
                  {{0, 6}}},
        // Within \Q...\E a character is text, "." and "+" too.
        RegexCase{
            "Utf8Quoted", "\xE3\x81\x82xx \xE3\x81\x82.", "\\Q\xE3\x81\x82.\\E", kCase, {{6, 4}}},
        RegexCase{"Cp932Quoted",
                  "x" + kCp932A + "+" + kCp932A,
                  "\\Q" + kCp932A + "+\\E",
                  kCp932Case,
                  {{1, 3}}},
        RegexCase{
            "Utf8NotWithinACharacter", "\xE3\x81\x82\xE3\x81\x84", "[\\x80-\\xBF]+", kCase, {}},
        // Code page 932: "." takes a two-byte character; a trail byte is not the letter A,
        // nor where a match starts; a pattern's trail byte that is "\" (ソ) or a letter is
        // taken as it is.
        RegexCase{"Cp932DotTakesACharacter", "a" + kCp932A + "c", "a.c", kCp932Case, {{0, 4}}},
        RegexCase{"Cp932TrailIsNotALetter", kCp932A + "A", "A", kCp932Case, {{2, 1}}},
        RegexCase{
            "Cp932CharacterRepeats", kCp932A + kCp932A + "A", kCp932A + "+", kCp932Case, {{0, 4}}},
        RegexCase{"Cp932TrailBackslash", "x\x83\x5Cy", "\x83\x5C", kCp932Case, {{1, 2}}},
        RegexCase{"Cp932TrailDoesNotFold", kCp932A, "\x83\x61", kCp932NoCase, {}},
        RegexCase{"Cp932LongRun",
                  Cp932Run(3000) + "A\n" + Cp932Run(3000) + "AA",
                  "A+$",
                  kCp932NoCase,
                  {{6000, 1}, {12002, 2}}}),
    [](const testing::TestParamInfo<RegexCase>& testInfo) {
        return std::string(testInfo.param.Name);
    });

// A line longer than a block is searched in windows that overlap: every match in it is
// found once, those in the overlaps included.
TEST(RegexSearch, SearchesALineLongerThanABlock) {
    std::string text(3 * TextSearch::kBlock + 1000, 'x');
    std::vector<std::size_t> expected;
    for (std::size_t at = 1000; at + 10 < text.size(); at += 7001) {
        text.replace(at, 6, "needle");
        expected.push_back(at);
    }
    text += "\nneedle";
    expected.push_back(text.size() - 6);
    OutputText model;
    model.SetBytes(std::string(text));
    for (const std::size_t budget : {std::size_t(4096), TextSearch::kBlock * 4}) {
        TextSearch search(model);
        ASSERT_EQ(search.SetPattern("ne+dle", kCase), "");
        SearchInSlices(search, budget);
        EXPECT_EQ(Starts(search), expected) << "budget " << budget;
    }
}

// The unterminated last line of a growing capture is searched, and searched again as it
// grows: its matches and its line are replaced, not added to.
TEST(RegexSearch, SearchesTheLastLineAgainAsItGrows) {
    auto capture = std::make_shared<OutputCapture>(std::size_t(4));
    OutputText model;
    model.SetCapture(capture);
    TextSearch search(model);
    ASSERT_EQ(search.SetPattern("ab+$", kCase), "");
    const auto arrive = [&](const std::string& bytes) {
        ASSERT_TRUE(capture->Append(bytes.data(), bytes.size()));
        model.Grow();
        SearchInSlices(search, 3);
    };
    arrive("ab\nxab");
    EXPECT_EQ(MatchSpans(search), (Spans{{0, 2}, {4, 2}}));
    EXPECT_EQ(search.LineCount(), 2u);
    arrive("b");
    EXPECT_EQ(MatchSpans(search), (Spans{{0, 2}, {4, 3}}));
    arrive("c ab");
    EXPECT_EQ(MatchSpans(search), (Spans{{0, 2}, {9, 2}}));
    arrive("\nab");
    EXPECT_EQ(MatchSpans(search), (Spans{{0, 2}, {9, 2}, {12, 2}}));
    ASSERT_EQ(search.LineCount(), 3u);
    EXPECT_EQ(search.LineAt(1).Start, 3u);
    EXPECT_EQ(search.LineAt(2).Number, 3u);
    arrive("c");
    EXPECT_EQ(MatchSpans(search), (Spans{{0, 2}, {9, 2}}));
    EXPECT_EQ(search.LineCount(), 2u);
}

struct InvalidCase {
    const char* Name;
    std::string Pattern;
};

class InvalidRegex : public testing::TestWithParam<InvalidCase> {};

// A pattern that is not a regular expression says so and matches nothing.
TEST_P(InvalidRegex, SaysWhyAndMatchesNothing) {
    OutputText model;
    model.SetBytes("( [a a{2,1} *a \xE3\x81\x82");
    TextSearch search(model);
    const std::string message = search.SetPattern(GetParam().Pattern, kCase);
    EXPECT_EQ(message.rfind("正規表現が正しくありません: ", 0), 0u) << message;
    SearchInSlices(search, 100);
    EXPECT_EQ(search.Count(), 0u);
    EXPECT_TRUE(search.Done());
    EXPECT_EQ(search.SetPattern("a", kCase), "") << "a valid pattern clears it";
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidRegex,
                         testing::Values(InvalidCase{"Parenthesis", "("},
                                         InvalidCase{"Bracket", "[a"},
                                         InvalidCase{"Repeat", "a{2,1}"},
                                         InvalidCase{"NothingToRepeat", "*a"},
                                         InvalidCase{"Escape", "a\\"},
                                         InvalidCase{"MultiByteInAClass", "[\xE3\x81\x82]"}),
                         [](const testing::TestParamInfo<InvalidCase>& testInfo) {
                             return std::string(testInfo.param.Name);
                         });

// A pattern that backtracks without end on the text stops the search with a message
// instead of holding the caller, and keeps what it found before.
TEST(RegexSearch, StopsAPatternTooComplexForTheText) {
    OutputText model;
    model.SetBytes("ab\n" + std::string(1500, 'a') + "\n");
    TextSearch search(model);
    ASSERT_EQ(search.SetPattern("(a|ab|aa)*(a*)*c|b", kCase), "");
    SearchInSlices(search, 1);
    EXPECT_TRUE(search.Done());
    EXPECT_NE(search.Error(), "");
    EXPECT_EQ(search.Count(), 1u);
    search.SetPattern("b", kCase);
    EXPECT_EQ(search.Error(), "");
}
