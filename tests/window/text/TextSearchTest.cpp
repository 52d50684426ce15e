// Find over the output text: literal matches found in slices of any size over bytes handed
// over and over a capture whose memory ends within a match, characters' starts in UTF-8
// and code page 932, text that arrives while searching, moving between matches, and the
// lines that hold a match.
#include "TextSearchTestSupport.h"

#include <optional>

struct FindCase {
    const char* Name;
    std::string Text;
    std::string Pattern;
    SearchOptions Options;
    std::vector<std::size_t> Expected;
};

class TextFind : public testing::TestWithParam<FindCase> {};

// Every budget finds the same matches, in bytes handed over and (for text without CR,
// which a capture turns into LF) in a capture whose memory ends inside the first matches.
TEST_P(TextFind, FindsTheMatches) {
    const FindCase& c = GetParam();
    for (const auto& model : ModelsOf(c.Text)) {
        for (const std::size_t budget : kBudgets) {
            TextSearch search(*model);
            search.SetPattern(c.Pattern, c.Options);
            SearchInSlices(search, budget);
            EXPECT_EQ(Starts(search), c.Expected)
                << "budget " << budget << (model->Capture() ? " in a capture" : "");
        }
    }
}

constexpr SearchOptions kCase{true, false, TextEncoding::Utf8};
constexpr SearchOptions kNoCase{false, false, TextEncoding::Utf8};
constexpr SearchOptions kCp932Case{true, false, TextEncoding::Cp932};
constexpr SearchOptions kCp932NoCase{false, false, TextEncoding::Cp932};

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFind,
    testing::Values(
        FindCase{"Literal", "abc xabc ab", "abc", kCase, {0, 5}},
        FindCase{"WithoutCase", "Error error ERROR eRrOr", "error", kNoCase, {0, 6, 12, 18}},
        FindCase{"WithCase", "Error error ERROR", "error", kCase, {6}},
        FindCase{"UpperPatternWithoutCase", "xyz XYZ", "XyZ", kNoCase, {0, 4}},
        FindCase{"MatchesDoNotOverlap", "aaaaa", "aa", kCase, {0, 2}},
        FindCase{"AcrossALineBreak", "one\ntwo\nthree\nten", "e\nt", kCase, {2, 12}},
        FindCase{"CrLf", "a\r\nb\r\nb", "\r\nb", kCase, {1, 4}},
        FindCase{"EmptyPattern", "abc", "", kCase, {}},
        FindCase{"PatternLongerThanText", "ab", "abc", kCase, {}},
        FindCase{"AtTheVeryEnd", "....x", "x", kNoCase, {4}},
        // あい: a continuation byte of a character is not where a match starts.
        FindCase{"Utf8Character", "\xE3\x81\x82\xE3\x81\x84", "\xE3\x81\x84", kCase, {3}},
        FindCase{"Utf8NotWithinACharacter", "\xE3\x81\x82\xE3\x81\x84", "\x81", kCase, {}},
        // Only ASCII folds: É and é stay apart.
        FindCase{"Utf8NonAsciiDoesNotFold", "\xC3\x89 \xC3\xA9", "\xC3\xA9", kNoCase, {3}},
        // 0x41 after a lead byte is the trail of a character, not the letter A.
        FindCase{
            "Cp932TrailIsNotALetter", kCp932A + "A" + kCp932A + "a", "a", kCp932NoCase, {2, 5}},
        // 0x82 0x83 is one character: the 0x83 that follows is its trail, not the lead of
        // the pattern's character.
        FindCase{"Cp932TrailLooksLikeALead", "\x82\x83\x41" + kCp932A, kCp932A, kCp932Case, {3}},
        // The trail byte of the pattern's character is compared as it is, not folded.
        FindCase{"Cp932TrailDoesNotFold", kCp932A, "\x83\x61", kCp932NoCase, {}},
        // Full-width Ａ (0x82 0x60) and ａ (0x82 0x81) do not fold.
        FindCase{"Cp932FullWidthDoesNotFold", "\x82\x60\x82\x81", "\x82\x81", kCp932NoCase, {2}},
        // A long run of two-byte characters, whose trail bytes are all the letter A,
        // walked across every block edge.
        FindCase{"Cp932LongRun",
                 Cp932Run(3000) + "A" + Cp932Run(3000) + "A",
                 "A",
                 kCp932Case,
                 {6000, 12001}},
        FindCase{"Cp932RunReadAsUtf8", Cp932Run(3) + "A", "A", kCase, {1, 3, 5, 6}}),
    [](const testing::TestParamInfo<FindCase>& testInfo) {
        return std::string(testInfo.param.Name);
    });

// Text that arrives while the search runs is searched on from where it was, a match split
// between two arrivals included, and the count follows.
TEST(TextSearch, FollowsAGrowingCapture) {
    auto capture = std::make_shared<OutputCapture>(std::size_t(16));
    OutputText model;
    model.SetCapture(capture);
    TextSearch search(model);
    search.SetPattern("needle", kCase);
    const auto arrive = [&](const std::string& bytes) {
        ASSERT_TRUE(capture->Append(bytes.data(), bytes.size()));
        model.Grow();
    };
    arrive("a needle, then nee");
    SearchInSlices(search, 3);
    EXPECT_EQ(Starts(search), (std::vector<std::size_t>{2}));
    arrive("dle\n" + std::string(40, '.') + "needle");
    EXPECT_FALSE(search.Done());
    search.Continue(16);
    EXPECT_EQ(search.Count(), 2u) << "the first new match is known after one slice";
    SearchInSlices(search, 5);
    EXPECT_EQ(Starts(search), (std::vector<std::size_t>{2, 15, 62}));
    ASSERT_EQ(search.LineCount(), 2u);
    EXPECT_EQ(search.LineAt(1).Start, 22u);
    EXPECT_EQ(search.LineAt(1).Number, 2u);
}

// A new pattern forgets the old search at once, even halfway; an edit restarts it, and a
// text that shrank is searched again without being told.
TEST(TextSearch, StartsOverOnANewPatternOrAnEdit) {
    std::string text;
    for (int n = 0; n < 1000; ++n)
        text += "old new\n";
    OutputText model;
    model.SetBytes(std::string(text));
    TextSearch search(model);
    search.SetPattern("old", kCase);
    search.Continue(100);
    ASSERT_FALSE(search.Done());
    ASSERT_GT(search.Count(), 0u);
    search.SetPattern("new", kCase);
    EXPECT_EQ(search.Count(), 0u);
    SearchInSlices(search, 1000);
    EXPECT_EQ(search.Count(), 1000u);
    EXPECT_EQ(search.NextMatch(0)->Start, 4u);

    model.Replace(0, 4, "");
    search.Restart();
    SearchInSlices(search, 1000);
    EXPECT_EQ(search.NextMatch(0)->Start, 0u);
    model.Replace(0, model.Size() - 8, "");
    EXPECT_FALSE(search.Done());
    SearchInSlices(search, 1000);
    EXPECT_EQ(Starts(search), (std::vector<std::size_t>{4}));

    search.SetPattern("", kCase);
    EXPECT_TRUE(search.Done());
    EXPECT_EQ(search.Count(), 0u);
}

struct MoveCase {
    const char* Name;
    bool Next;
    std::size_t From;
    std::size_t Expected; // a match's index
};

class TextSearchMoves : public testing::TestWithParam<MoveCase> {};

// In "ab.ab.ab" (matches 0, 3, 6): next from a byte, previous before it, wrapping at the
// ends once the whole text is searched, and nothing to wrap to while it is not.
TEST_P(TextSearchMoves, FromAByte) {
    const MoveCase& c = GetParam();
    OutputText model;
    model.SetBytes("ab.ab.ab");
    TextSearch search(model);
    search.SetPattern("ab", kCase);
    SearchInSlices(search, 100);
    const std::optional<TextMatch> match =
        c.Next ? search.NextMatch(c.From) : search.PreviousMatch(c.From);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->Index, c.Expected);
    EXPECT_EQ(match->Start, c.Expected * 3);
    EXPECT_EQ(match->Length, 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSearchMoves,
                         testing::Values(MoveCase{"NextAtAMatch", true, 3, 1},
                                         MoveCase{"NextBetween", true, 4, 2},
                                         MoveCase{"NextWraps", true, 7, 0},
                                         MoveCase{"PreviousBetween", false, 5, 1},
                                         MoveCase{"PreviousAtAMatch", false, 3, 0},
                                         MoveCase{"PreviousWraps", false, 0, 2}),
                         [](const testing::TestParamInfo<MoveCase>& testInfo) {
                             return std::string(testInfo.param.Name);
                         });

TEST(TextSearch, WrapsOnlyOnceDone) {
    OutputText model;
    model.SetBytes("ab" + std::string(100, '.') + "ab");
    TextSearch search(model);
    search.SetPattern("ab", kCase);
    search.Continue(10);
    ASSERT_FALSE(search.Done());
    EXPECT_FALSE(search.NextMatch(1));
    EXPECT_FALSE(search.PreviousMatch(0));
}

// The matches a view highlights: those that overlap its bytes, one cut by either edge
// included.
TEST(TextSearch, MatchesWithinARange) {
    OutputText model;
    model.SetBytes("abc.abc.abc");
    TextSearch search(model);
    search.SetPattern("abc", kCase);
    SearchInSlices(search, 100);
    const auto indexes = [&](std::size_t from, std::size_t to) {
        std::vector<std::size_t> found;
        for (const TextMatch& match : search.MatchesIn(from, to))
            found.push_back(match.Index);
        return found;
    };
    using Indexes = std::vector<std::size_t>;
    EXPECT_EQ(indexes(0, 11), (Indexes{0, 1, 2}));
    EXPECT_EQ(indexes(2, 5), (Indexes{0, 1}));
    EXPECT_EQ(indexes(3, 4), (Indexes{}));
    EXPECT_EQ(indexes(6, 9), (Indexes{1, 2}));
}

// The lines that hold a match, once each, with their starts and numbers from 1, over
// blocks of every size.
TEST(TextSearch, ListsTheLinesThatMatch) {
    OutputText model;
    model.SetBytes("x\nab\n\nab ab\nc\nab");
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{2, 2}, {6, 4}, {14, 6}};
    for (const std::size_t budget : {std::size_t(1), std::size_t(4), std::size_t(100)}) {
        TextSearch search(model);
        search.SetPattern("ab", kCase);
        SearchInSlices(search, budget);
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        for (std::size_t n = 0; n < search.LineCount(); ++n)
            lines.emplace_back(search.LineAt(n).Start, search.LineAt(n).Number);
        EXPECT_EQ(lines, expected) << "budget " << budget;
    }
}

// 64 MiB in a capture's file are searched in slices with a few MiB of memory besides the
// capture's own, every match found and every line numbered.
TEST(TextSearch, SearchesASpilledCaptureInBoundedMemory) {
    const std::size_t lines = (std::size_t(64) << 20) / 64;
    auto capture = std::make_shared<OutputCapture>(std::size_t(1) << 20);
    std::string line(63, '.');
    line += '\n';
    std::string marked = line;
    marked.replace(30, 6, "Needle");
    for (std::size_t n = 0; n < lines; ++n) {
        const std::string& next = n % 4096 == 4095 ? marked : line;
        ASSERT_TRUE(capture->Append(next.data(), next.size()));
    }
    capture->Finish();
    ASSERT_TRUE(capture->Spilled());

    OutputText model;
    model.SetCapture(capture);
    TextSearch search(model);
    search.SetPattern("needle", kNoCase);
    std::size_t most = 0;
    while (!search.Done()) {
        search.Continue(std::size_t(8) << 20);
        most = std::max(most, model.HeldBytes() + search.HeldBytes());
    }
    EXPECT_LT(most, std::size_t(4) << 20);
    ASSERT_EQ(search.Count(), lines / 4096);
    ASSERT_EQ(search.LineCount(), lines / 4096);
    EXPECT_EQ(search.NextMatch(0)->Start, 4095u * 64 + 30);
    EXPECT_EQ(search.LineAt(search.LineCount() - 1).Number, lines);
    EXPECT_EQ(search.LineAt(search.LineCount() - 1).Start, (lines - 1) * 64);
}

// Line numbers across runs of line breaks long enough to overflow a counter of a few bits,
// and across blocks.
TEST(TextSearch, NumbersLinesAfterManyLineBreaks) {
    const std::string text = std::string(70000, '\n') + "ab\n" + std::string(300, '\n') + "x ab";
    OutputText model;
    model.SetBytes(std::string(text));
    for (const bool regex : {false, true}) {
        TextSearch search(model);
        search.SetPattern("ab", SearchOptions{true, regex, TextEncoding::Utf8});
        SearchInSlices(search, 4096);
        ASSERT_EQ(search.LineCount(), 2u);
        EXPECT_EQ(search.LineAt(0).Start, 70000u);
        EXPECT_EQ(search.LineAt(0).Number, 70001u);
        EXPECT_EQ(search.LineAt(1).Start, 70303u);
        EXPECT_EQ(search.LineAt(1).Number, 70302u);
    }
}
