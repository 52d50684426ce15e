// The message boxes' line breaks, measured in a font where every byte is one unit wide
// (so a double-byte character is two).
#include "MessageWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int BytesWide(const std::string& character) {
    return static_cast<int>(character.size());
}

struct WrapCase {
    const char* name;
    std::string text;
    int maxWidth;
    std::string expected;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(MessageWrap, NoLineWiderThanAllowed) {
    EXPECT_EQ(WrapMessageText(GetParam().text, GetParam().maxWidth, BytesWide),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWrap,
    testing::Values(WrapCase{"Empty", "", 10, ""}, WrapCase{"Fits", "aaa bbb", 7, "aaa bbb"},
                    WrapCase{"AfterTheLastBlankThatFits", "aaa bbb ccc", 7, "aaa \r\nbbb ccc"},
                    WrapCase{"InsideAWordTooLong", "abcdefghij", 4, "abcd\r\nefgh\r\nij"},
                    WrapCase{"BlankThenTooLongWord", "a bcdefgh", 4, "a \r\nbcde\r\nfgh"},
                    WrapCase{"BlankAtTheBreak", "abcd efg", 4, "abcd\r\n efg"},
                    // "終了しました" in code page 932: never cut inside a character.
                    WrapCase{"DoubleByteCharactersWhole",
                             "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD", 5,
                             "\x8F\x49\x97\xB9\r\n\x82\xB5\x82\xDC\r\n\x82\xB5\x82\xBD"},
                    // "ソ" is 0x83 0x5C: its trail byte is no break either.
                    WrapCase{"TrailByteKept", "\x83\x5C\x83\x5C", 2, "\x83\x5C\r\n\x83\x5C"},
                    WrapCase{"LineBreaksAllBecomeCrLf", "a\r\nb\nc\rd", 10, "a\r\nb\r\nc\r\nd"},
                    WrapCase{"EmptyLinesKept", "a\r\n\r\nb\n", 10, "a\r\n\r\nb\r\n"},
                    WrapCase{"NarrowerThanOneCharacter", "ab", 0, "a\r\nb"}),
    [](const testing::TestParamInfo<WrapCase>& row) { return std::string(row.param.name); });

} // namespace
