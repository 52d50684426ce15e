// Find over the output text: literal matches found in slices of any size over bytes handed
// over and over a capture whose memory ends within a match, characters' starts in UTF-8
// and code page 932, text that arrives while searching, moving between matches, and the
// lines that hold a match.
#include "TextSearch.h"

#include "OutputCapture.h"
#include "OutputText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void SearchInSlices(TextSearch& search, std::size_t budget) {
    for (int slices = 0; !search.Done(); ++slices) {
        ASSERT_LT(slices, 10000000) << "the search does not come to an end";
        search.Continue(budget);
    }
}

std::vector<std::size_t> Starts(const TextSearch& search) {
    std::vector<std::size_t> starts;
    for (std::size_t n = 0; n < search.Count(); ++n)
        starts.push_back(search.MatchStart(n));
    return starts;
}

std::shared_ptr<OutputCapture> CaptureOf(const std::string& text, std::size_t memoryLimit) {
    auto capture = std::make_shared<OutputCapture>(memoryLimit);
    EXPECT_TRUE(capture->Append(text.data(), text.size()));
    capture->Finish();
    return capture;
}

// Katakana "a" in code page 932 (0x83 0x41): its trail byte is the letter A.
const std::string kCp932A = "\x83\x41";

std::string Cp932Run(std::size_t characters) {
    std::string text;
    for (std::size_t n = 0; n < characters; ++n)
        text += kCp932A;
    return text;
}

} // namespace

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
    std::vector<std::shared_ptr<OutputText>> models;
    models.push_back(std::make_shared<OutputText>());
    models.back()->SetBytes(std::string(c.Text));
    if (c.Text.find('\r') == std::string::npos) {
        for (const std::size_t memory : {std::size_t(2), std::size_t(5)}) {
            auto capture = CaptureOf(c.Text, memory);
            ASSERT_TRUE(capture->Spilled() || c.Text.size() <= memory);
            models.push_back(std::make_shared<OutputText>());
            models.back()->SetCapture(capture);
        }
    }
    for (const auto& model : models) {
        for (const std::size_t budget : {std::size_t(0), std::size_t(1), std::size_t(7),
                                         std::size_t(4096), TextSearch::kBlock * 4}) {
            TextSearch search(*model);
            search.SetPattern(c.Pattern, c.Options);
            SearchInSlices(search, budget);
            EXPECT_EQ(Starts(search), c.Expected)
                << "budget " << budget << (model->Capture() ? " in a capture" : "");
        }
    }
}

constexpr SearchOptions kCase{true, TextEncoding::Utf8};
constexpr SearchOptions kNoCase{false, TextEncoding::Utf8};
constexpr SearchOptions kCp932Case{true, TextEncoding::Cp932};
constexpr SearchOptions kCp932NoCase{false, TextEncoding::Cp932};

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
