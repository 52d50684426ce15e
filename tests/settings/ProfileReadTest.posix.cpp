/*
 * Runs the general read cases again, plus byte order marks, lines ended by a lone CR and headers
 * without a closing bracket. It then checks that the cut at the value limit keeps whole UTF-8
 * characters, and that ReadProfileStrings, which takes a list of keys at once, gives for each key
 * what ReadProfileString gives alone. Every test writes its file into a fresh TempFolder before
 * reading.
 */
#include "ProfileFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// Each case writes its own file, then looks up one section and key.
TEST_P(ProfileRead, FindsTheValue) {
    TempFolder folder;
    const ReadCase& c = GetParam();
    WriteBytes(folder / "job.ini", c.file);
    EXPECT_EQ(ReadProfileString(c.section, c.key, folder / "job.ini"), c.expected);
}

const std::optional<std::string> missing;

// Names become test names, so they must be unique identifiers of letters, digits and underscores.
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
        ReadCase{"empty_file", "", "S", "K", missing},
        ReadCase{"byte_order_mark_before_first_section", "\xEF\xBB\xBF[Setting]\nExeFile=a\n",
                 "Setting", "ExeFile", "a"},
        ReadCase{"byte_order_mark_only_at_the_start", "[S]\n\xEF\xBB\xBF[T]\nK=v\n", "T", "K",
                 missing},
        ReadCase{"cr_only_lines", "[S]\rA=1\rK=v\rB=2\r", "S", "K", "v"},
        ReadCase{"cr_only_without_final_break", "[S]\rK=v", "S", "K", "v"},
        ReadCase{"lone_cr_ends_a_line_in_an_lf_file", "[S]\nA=a\rK=b\n", "S", "K", "b"},
        ReadCase{"lone_cr_ends_the_value", "[S]\nK=a\rb\n", "S", "K", "a"},
        ReadCase{"cr_only_sections", "[T]\rK=1\r[S]\rK=2\r", "S", "K", "2"},
        ReadCase{"equals_on_a_later_line_is_not_this_lines", "[S]\nK\n=v\nK=w\n", "S", "K", "w"},
        ReadCase{"header_without_closing_bracket", "[S\nK=v\n", "S", "K", "v"}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

// The value's letters cycle a to z, so a cut in the wrong place shows as a wrong last letter at
// lengths on either side of the limit.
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
        EXPECT_EQ(ReadProfileString("S", "L", folder / "job.ini"), "after") << length;
    }
}

// The cut at the read limit keeps whole UTF-8 characters: one that would not fit whole
// is left out; bytes that are not UTF-8 (another code page's) count one by one.
TEST(ProfileReadLimit, CutEndsAtTheLastWholeCharacter) {
    // Each value is padded with 'a' so that the bytes under test sit right at the cut.
    TempFolder folder;
    struct Case {
        std::string value;
        std::string expected;
    };
    const std::string a2044(2044, 'a'), a2045(2045, 'a'), a2046(2046, 'a');
    // With a 2047-byte limit, the padding plus the bytes kept must total no more than 2047: a
    // 2044-byte pad plus one 3-byte character gives exactly 2047.
    for (const Case& c : {
             Case{a2045 + "あい", a2045},                      // あ would need bytes 2046-2048
             Case{a2044 + "あい", a2044 + "あ"},               // あ ends at the limit
             Case{a2046 + "é", a2046},                         // two bytes across the limit
             Case{a2044 + "\xF0\x9F\x98\x80", a2044},          // four bytes across it
             Case{a2046 + "\x95\x5C\x8E\xA6", a2046 + "\x95"}, // not UTF-8: bytes alone
             Case{a2045 + "\xE3\x81z", a2045 + "\xE3\x81"},    // a broken character: bytes alone
             Case{std::string(2047, '\x80') + "x", std::string(2047, '\x80')},
         }) {
        WriteBytes(folder / "job.ini", "[S]\nK=" + c.value + "\n");
        std::optional<std::string> read = ReadProfileString("S", "K", folder / "job.ini");
        ASSERT_TRUE(read);
        // The size is checked first, with the value's tail from byte 2040 as the message, so a
        // failure shows the bytes around the cut.
        EXPECT_EQ(read->size(), c.expected.size()) << c.value.substr(2040);
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(ProfileReadMany, AllKeysFromOnePassAgreeWithSingleReads) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    // One file with a BOM, CR-only, CR LF and LF lines, a lowercase section name and a second
    // [Setting].
    WriteBytes(path, "\xEF\xBB\xBF[flag]\rExeFile=1\r[Setting]\r\nExeFile=a\nPara= b \r"
                     "[Setting]\nFolder=later\n");
    // The keys cover a section name in another case, a blank value to trim, a key only in the
    // unsearched second [Setting], and an empty section or key name.
    const std::vector<ProfileKey> keys = {{"Setting", "ExeFile"}, {"Flag", "ExeFile"},
                                          {"Setting", "Para"},    {"Setting", "Folder"},
                                          {"", "ExeFile"},        {"Setting", ""}};
    const std::vector<std::optional<std::string>> values = ReadProfileStrings(keys, path);
    ASSERT_EQ(values.size(), keys.size());
    // Whatever the rules give for the empty names, the list read must match the single reads key
    // by key and in order.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(values[i], ReadProfileString(keys[i].Section, keys[i].Key, path)) << i;
    EXPECT_EQ(values[0], "a");
    EXPECT_EQ(values[1], "1");
    // "Para= b " ends at the lone CR before "[Setting]", so the value is trimmed to "b".
    EXPECT_EQ(values[2], "b");
    EXPECT_EQ(values[3], missing);
    // A missing file yields one empty optional per key requested, not an empty list.
    EXPECT_EQ(ReadProfileStrings(keys, folder / "absent.ini"),
              std::vector<std::optional<std::string>>(keys.size()));
}

TEST(ProfileReadMissing, UnusablePathsReadAsMissing) {
    TempFolder folder;
    WriteBytes(folder / "plain", "[S]\nK=v\n");
    // Opening a FIFO with no writer for blocking reads would wait, so the reader must report it as
    // missing without such a read.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {folder / "absent.ini", folder.Path(), folder / "plain/x.ini",
                                    folder / "no-folder/x.ini", folder / "fifo", std::string()}) {
        EXPECT_EQ(ReadProfileString("S", "K", path), std::nullopt) << path;
    }
}

} // namespace
