// The find's memory bound: with room for a few dozen matches and lines, a search over
// thousands holds no more, and answers as a search that keeps them all.
#include "TextSearchTestSupport.h"

#include <optional>
#include <string>

namespace {

// Lines with none, one or a few matches of either pattern, of differing lengths.
std::string ManyMatches() {
    // Every seventh line (n % 7 == 0) has no match. The others have n % 13 'x' before "ab", and
    // every third also gets " aaab", n % 5 dots and "ab". For example, n = 3 gives "xxxab
    // aaab...ab": three "ab" matches, and two for "a+b".
    std::string text;
    for (std::size_t n = 0; n < 2000; ++n) {
        if (n % 7 == 0) {
            text += "nothing here\n";
            continue;
        }
        text += std::string(n % 13, 'x') + "ab";
        if (n % 3 == 0)
            text += " aaab" + std::string(n % 5, '.') + "ab";
        text += '\n';
    }
    return text;
}

// Presence is asserted first. An ASSERT only returns from this helper, so the remaining fields are
// compared only when both sides hold a match.
void ExpectSame(const std::optional<TextMatch>& got, const std::optional<TextMatch>& expected,
                const char* what, std::size_t byte) {
    ASSERT_EQ(got.has_value(), expected.has_value()) << what << " " << byte;
    if (!got)
        return;
    EXPECT_EQ(got->Index, expected->Index) << what << " " << byte;
    EXPECT_EQ(got->Start, expected->Start) << what << " " << byte;
    EXPECT_EQ(got->Length, expected->Length) << what << " " << byte;
}

} // namespace

struct BoundCase {
    const char* Name;
    std::string Pattern;
    bool RegularExpression;
    bool Growing; // the text arrives in parts that cut lines, searched as it comes
};

class BoundedSearch : public testing::TestWithParam<BoundCase> {};

TEST_P(BoundedSearch, HoldsLittleAndAnswersAsOneThatKeepsAll) {
    const BoundCase& c = GetParam();
    const SearchOptions options{true, c.RegularExpression, TextEncoding::Utf8};
    const std::string text = ManyMatches();
    // With 1000 bytes of memory, the capture must spill its text to its file, which the ASSERT
    // after Finish checks.
    auto capture = std::make_shared<OutputCapture>(std::size_t(1000));
    OutputText model;
    model.SetCapture(capture);
    constexpr std::size_t kBound = 1024; // 32 matches and 32 lines
    TextSearch bounded(model, kBound);
    ASSERT_EQ(bounded.SetPattern(c.Pattern, options), "");
    std::size_t most = 0;
    // When growing, 997-byte parts cut lines in the middle. Otherwise the whole text arrives as
    // one part.
    const std::size_t part = c.Growing ? 997 : text.size();
    for (std::size_t at = 0; at < text.size(); at += part) {
        const std::string piece = text.substr(at, part);
        ASSERT_TRUE(capture->Append(piece.data(), piece.size()));
        model.Grow();
        // After each arrival the search runs to Done in 500-byte slices, and the peak of HeldBytes
        // is recorded after every slice.
        while (!bounded.Done()) {
            bounded.Continue(500);
            most = std::max(most, bounded.HeldBytes());
        }
    }
    capture->Finish();
    ASSERT_TRUE(capture->Spilled());

    TextSearch all(model);
    all.SetPattern(c.Pattern, options);
    SearchInSlices(all, TextSearch::kBlock);
    // 40 × 1024 / 32 = 1280: the search must find more matches than the bound could hold, so the
    // bounded search really has to let some go.
    ASSERT_GT(all.Count(), 40 * kBound / 32) << "far more matches than the bound holds";
    EXPECT_LE(most, kBound);
    ASSERT_EQ(bounded.Count(), all.Count());
    ASSERT_EQ(bounded.LineCount(), all.LineCount());

    // Probes every 23rd byte with next, previous, and the matches within a 40-byte window,
    // comparing each answer with the search that keeps everything.
    for (std::size_t byte = 0; byte <= text.size(); byte += 23) {
        ExpectSame(bounded.NextMatch(byte), all.NextMatch(byte), "next", byte);
        ExpectSame(bounded.PreviousMatch(byte), all.PreviousMatch(byte), "previous", byte);
        const auto got = bounded.MatchesIn(byte, byte + 40);
        const auto expected = all.MatchesIn(byte, byte + 40);
        ASSERT_EQ(got.size(), expected.size()) << "in " << byte;
        for (std::size_t n = 0; n < got.size(); ++n)
            ExpectSame(got[n], expected[n], "in", byte);
    }
    const auto expectLine = [&](std::size_t index) {
        EXPECT_EQ(bounded.LineAt(index).Start, all.LineAt(index).Start) << "line " << index;
        EXPECT_EQ(bounded.LineAt(index).Number, all.LineAt(index).Number) << "line " << index;
    };
    for (std::size_t index = 0; index < all.LineCount(); ++index)
        expectLine(index);
    // Walks the lines backward in steps of 97. For 200 lines it visits 199, 102 and 5, and min
    // stops index from going below zero on the last step.
    for (std::size_t index = all.LineCount(); index > 0; index -= std::min(index, std::size_t(97)))
        expectLine(index - 1);
}

// The growing case uses "a+b$": its end anchor is decided only once a line is complete, and the
// parts cut lines in the middle.
INSTANTIATE_TEST_SUITE_P(Cases, BoundedSearch,
                         testing::Values(BoundCase{"Literal", "ab", false, false},
                                         BoundCase{"Regex", "a+b", true, false},
                                         BoundCase{"RegexGrowing", "a+b$|x+a", true, true}),
                         [](const testing::TestParamInfo<BoundCase>& testInfo) {
                             return std::string(testInfo.param.Name);
                         });
