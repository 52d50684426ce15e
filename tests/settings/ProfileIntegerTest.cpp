/*
 * Table-driven checks of ParseProfileInteger, which turns a setting's text into a 32-bit integer
 * or rejects it. Each IntegerCase pairs a text with the value expected, or with an empty optional
 * when the text must be rejected. Three instantiations split decimal, hexadecimal and rejected
 * texts, and all of them run through the single ReadsOrRejects test.
 */
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

// Googletest prints a parameter through this overload; the quotes make empty, blank and
// trailing-blank texts visible in a failure.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class IntegerRules : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRules, ReadsOrRejects) {
    EXPECT_EQ(ParseProfileInteger(GetParam().text), GetParam().expected);
}

// An empty optional, the expected result for every text that must be rejected.
const std::optional<std::int32_t> rejected;

// Leading blanks are skipped and leading zeros do not count toward overflow, but the value itself
// must fit 32 bits: 2147483648 is one past the largest and is rejected.
INSTANTIATE_TEST_SUITE_P(
    DecimalAndSigns, IntegerRules,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"1", 1}, IntegerCase{"-1", -1},
                    IntegerCase{"+7", 7}, IntegerCase{"5", 5}, IntegerCase{"-3", -3},
                    IntegerCase{"012", 12}, IntegerCase{"   42", 42}, IntegerCase{"  -0", 0},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                    IntegerCase{"2147483648", rejected}, IntegerCase{"-2147483649", rejected},
                    IntegerCase{"00000000000000000002147483647", 2147483647},
                    IntegerCase{"99999999999999999999", rejected}));

// Hex reads as 32 unsigned bits taken as signed, so $FFFFFFFF is -1 and $80000000 is INT32_MIN; a
// sign before a hex prefix is accepted but ignored, so "-$10" is 16.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, IntegerRules,
    testing::Values(IntegerCase{"$1", 1}, IntegerCase{"x1", 1}, IntegerCase{"X1", 1},
                    IntegerCase{"0x1", 1}, IntegerCase{"0X1", 1}, IntegerCase{"$10", 16},
                    IntegerCase{"$aBcD", 0xABCD}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"$80000000", INT32_MIN}, IntegerCase{"$7fffffff", 2147483647},
                    IntegerCase{"$000000000001", 1}, IntegerCase{"$100000000", rejected},
                    IntegerCase{"-$10", 16}, IntegerCase{"-0x10", 16}, IntegerCase{"+x10", 16},
                    IntegerCase{"-0x1", 1}, IntegerCase{"  $f", 15}));

// Only spaces may lead, as "\t1" shows; nothing may trail, not even a blank or a zero byte, and a
// sign after a hex prefix, a full-width digit, binary, decimals and exponents are all rejected.
INSTANTIATE_TEST_SUITE_P(Rejected, IntegerRules,
                         testing::Values(IntegerCase{"", rejected}, IntegerCase{"   ", rejected},
                                         IntegerCase{"-", rejected}, IntegerCase{"+", rejected},
                                         IntegerCase{"x", rejected}, IntegerCase{"$", rejected},
                                         IntegerCase{"0x", rejected}, IntegerCase{"-0X", rejected},
                                         IntegerCase{"1 ", rejected}, IntegerCase{"1x", rejected},
                                         IntegerCase{"one", rejected}, IntegerCase{"yes", rejected},
                                         IntegerCase{"true", rejected},
                                         IntegerCase{"\t1", rejected}, IntegerCase{"- 1", rejected},
                                         IntegerCase{"+-1", rejected}, IntegerCase{"--1", rejected},
                                         IntegerCase{"1.0", rejected}, IntegerCase{"1e3", rejected},
                                         IntegerCase{"$g", rejected}, IntegerCase{"$1g", rejected},
                                         IntegerCase{"0x0x1", rejected},
                                         IntegerCase{"$-1", rejected}, IntegerCase{"$ 1", rejected},
                                         IntegerCase{"0b1", rejected}, IntegerCase{"１", rejected},
                                         IntegerCase{std::string("1\0", 2), rejected},
                                         IntegerCase{std::string("\0"
                                                                 "1",
                                                                 2),
                                                     rejected}));

} // namespace
