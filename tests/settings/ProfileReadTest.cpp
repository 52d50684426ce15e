/*
 * Checks how ReadProfileString finds a key's value in an INI-style file: section and key matching,
 * trimming, comments, line breaks, the length limit, and paths that cannot be read. Each ReadCase
 * writes its own file into a fresh TempFolder, so no case sees another case's bytes.
 */
#include "ProfileFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    // An empty optional means the key must be reported as absent, which differs from a present
    // empty value such as "K=".
    std::optional<std::string> expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    TempFolder folder;
    const ReadCase& c = GetParam();
    WriteBytes(folder / "job.ini", c.file);
    EXPECT_EQ(ReadProfileString(c.section, c.key, folder / "job.ini"), c.expected);
}

// The expected result when a key is absent, used where a present empty string would be wrong.
const std::optional<std::string> missing;

// Case names become test names through the lambda, so each must be unique and hold only letters,
// digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"plain", "[Setting]\nExeFile=a.exe\n", "Setting", "ExeFile", "a.exe"},
        ReadCase{"names_ignore_case", "[setting]\nexefile=a\n", "SETTING", "ExeFILE", "a"},
        ReadCase{"blanks_trimmed", "  [ Setting ]  \n  ExeFile  =   a b  \n", "Setting", "ExeFile",
                 "a b"},
        ReadCase{"tabs_trimmed", "[S]\n\tK\t=\t v\t\n", "S", "K", "v"},
        ReadCase{"first_key_wins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        ReadCase{"first_section_wins", "[S]\nK=1\n[S]\nK=2\n", "S", "K", "1"},
        ReadCase{"later_duplicate_section_not_searched", "[S]\nA=1\n[S]\nK=2\n", "S", "K", missing},
        ReadCase{"comment_skipped", "[S]\n;K=1\n  ; K=2\nK=3\n", "S", "K", "3"},
        ReadCase{"line_without_equals_skipped", "[S]\nK\nK=3\n", "S", "K", "3"},
        ReadCase{"double_quotes_kept", "[S]\nK= \"a b\" \n", "S", "K", "\"a b\""},
        ReadCase{"single_quotes_kept", "[S]\nK='x'\n", "S", "K", "'x'"},
        ReadCase{"empty_value_is_present", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"equals_in_value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"bracket_in_value", "[S]\nK=[T]\n", "S", "K", "[T]"},
        ReadCase{"semicolon_in_value", "[S]\nK=a;b\n", "S", "K", "a;b"},
        ReadCase{"crlf_lines", "[S]\r\nK=v\r\nL=w\r\n", "S", "K", "v"},
        ReadCase{"no_final_line_break", "[S]\nK=v", "S", "K", "v"},
        ReadCase{"cr_at_end_of_file", "[S]\nK=v\r", "S", "K", "v"},
        ReadCase{"key_in_other_section", "[T]\nK=v\n", "S", "K", missing},
        ReadCase{"key_before_any_section", "K=v\n[S]\n", "S", "K", missing},
        ReadCase{"missing_section", "[T]\nA=1\n", "S", "A", missing},
        ReadCase{"header_with_trailing_text", "[S] ; note\nK=v\n", "S", "K", "v"},
        ReadCase{"longer_key_is_not_a_match", "[S]\nKX=1\nK=2\n", "S", "K", "2"},
        ReadCase{"sections_independent", "[Setting]\nExeFile=a\n[Flag]\nExeFile=1\n", "Flag",
                 "ExeFile", "1"},
        ReadCase{"utf8_names_and_value", "[設定]\n名前=値 です\n", "設定", "名前", "値 です"},
        ReadCase{"empty_key_never_found", "[S]\n=v\n", "S", "", missing},
        ReadCase{"empty_file", "", "S", "K", missing}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

// The lengths straddle the limit in the test's name; the letters cycle a to z, so a cut one byte
// off shows as a wrong last letter.
TEST(ProfileReadLimit, LongValueComesBackAsItsFirst2047Bytes) {
    TempFolder folder;
    for (std::size_t length : {2046u, 2047u, 2048u, 3000u}) {
        std::string value;
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        WriteBytes(folder / "job.ini", "[S]\nK=" + value + "\nL=after\n");
        EXPECT_EQ(ReadProfileString("S", "K", folder / "job.ini"),
                  value.substr(0, ProfileValueLimit))
            << length;
        // L is still read after an overlong K line, so the reader resumes at the next line after a
        // cut.
        EXPECT_EQ(ReadProfileString("S", "L", folder / "job.ini"), "after") << length;
    }
}

// Every path here must read as missing: a missing file, the folder itself, a path through a plain
// file, a missing folder, a FIFO and an empty string.
TEST(ProfileReadMissing, UnusablePathsReadAsMissing) {
    TempFolder folder;
    WriteBytes(folder / "plain", "[S]\nK=v\n");
    // The FIFO has no writer, so a reader that opened it for blocking reads would wait there
    // instead of returning.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {folder / "absent.ini", folder.Path(), folder / "plain/x.ini",
                                    folder / "no-folder/x.ini", folder / "fifo", std::string()}) {
        EXPECT_EQ(ReadProfileString("S", "K", path), std::nullopt) << path;
    }
}

} // namespace
