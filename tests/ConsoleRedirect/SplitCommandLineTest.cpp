#include "ProgramStart.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> arguments;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArgumentsTheProgramSees) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        // A composed job line: the sign is an argument like any other, extra blanks vanish.
        SplitCase{"a.exe -v  in.txt  > out.txt", {"a.exe", "-v", "in.txt", ">", "out.txt"}},
        SplitCase{"prog\ta\t\tb   ", {"prog", "a", "b"}},
        // Program names: quotes group, backslashes are plain, even before a quote.
        SplitCase{"\"C:\\Program Files\\a.exe\" x", {"C:\\Program Files\\a.exe", "x"}},
        SplitCase{"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
        SplitCase{"my\" \"prog x", {"my prog", "x"}},
        // No program name: a line that begins with a blank, or has nothing at all.
        SplitCase{"    ", {""}}, SplitCase{"", {""}}, SplitCase{" -v   ", {"", "-v"}},
        // Quotes around words with blanks, and empty quoted words.
        SplitCase{"p \"a b\" c", {"p", "a b", "c"}}, SplitCase{"p \"\" x", {"p", "", "x"}},
        SplitCase{"p \"\"", {"p", ""}}, SplitCase{"p a\"b c\"d", {"p", "ab cd"}},
        SplitCase{"p \"unterminated stretch", {"p", "unterminated stretch"}},
        // "" inside a quoted stretch is one literal quote and the stretch goes on.
        SplitCase{"p \"a\"\"b c\"", {"p", "a\"b c"}}, SplitCase{"p \"\"\"\"", {"p", "\""}},
        // Backslashes: plain unless before a quote; 2n + quote -> n and grouping,
        // 2n+1 + quote -> n and a literal quote.
        SplitCase{"p a\\\\b c\\", {"p", "a\\\\b", "c\\"}}, SplitCase{"p a\\\"b", {"p", "a\"b"}},
        SplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}}, SplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},
        SplitCase{"p \"a b\\\\\" c", {"p", "a b\\", "c"}},
        SplitCase{"p \"a\\\"b\"", {"p", "a\"b"}}),
    [](const ::testing::TestParamInfo<SplitCase>& param) {
        return "Case" + std::to_string(param.index);
    });

} // namespace
