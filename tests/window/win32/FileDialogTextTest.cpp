// The texts handed to and taken from the file dialogs, and the help file's URL.
#include "FileDialogText.h"
#include "FileUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One row of a parameter table: its name becomes the test's name, and the result must equal the
// expected string as a whole.
struct TextCase {
    const char* name;
    std::string given;
    std::string expected;
};

// gtest uses this PrintTo for the parameter, so a failure names the row instead of printing
// strings that hold NUL bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogFilter : public testing::TestWithParam<TextCase> {};

// The expected texts are built with the "s" literal so their NUL bytes count. A plain char pointer
// would end at the first NUL.
TEST_P(DialogFilter, PiecesEndedByNulAndTheListByOneMore) {
    EXPECT_EQ(DialogFilterText(GetParam().given), GetParam().expected);
}

// The description and pattern are taken in pairs. A trailing description without its pattern ("b"
// in "a|*.a|b") is dropped, so a lone one leaves nothing at all. An empty description still ends
// in its own NUL. An empty input gives an empty text, not a lone NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFilter,
    testing::Values(TextCase{"Empty", "", ""},
                    TextCase{"OnePair", "*.ini|*.ini", "*.ini\0*.ini\0\0"s},
                    TextCase{"FourPairs", "*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*",
                             "*.exe\0*.exe\0*.com\0*.com\0*.bat\0*.bat\0*.*\0*.*\0\0"s},
                    TextCase{"DescriptionWithoutPatternLeftOut", "a|*.a|b", "a\0*.a\0\0"s},
                    TextCase{"LoneDescription", "a", ""},
                    // "ポ" is 0x83 0x7C in code page 932: its trail byte is no "|".
                    TextCase{"TrailByteIsNoBar", "\x83\x7C|*.txt", "\x83\x7C\0*.txt\0\0"s},
                    TextCase{"EmptyPieces", "|*.*", "\0*.*\0\0"s}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

class DefaultExtension : public testing::TestWithParam<TextCase> {};

// The leading "*." or "." is removed. Patterns that match every file ("*.*", "*") give no default
// extension.
TEST_P(DefaultExtension, AsTheDialogWantsIt) {
    EXPECT_EQ(DialogDefaultExtension(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultExtension,
    testing::Values(TextCase{"Pattern", "*.exe", "exe"}, TextCase{"Ini", "*.ini", "ini"},
                    TextCase{"Dotted", ".txt", "txt"}, TextCase{"Bare", "txt", "txt"},
                    TextCase{"None", "", ""}, TextCase{"EveryFile", "*.*", ""},
                    TextCase{"Star", "*", ""}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

struct ExtensionCase {
    const char* name;
    std::string fileName;
    std::string extension;
    std::string expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) {
    *out << c.name;
}

class WithDefaultExtension : public testing::TestWithParam<ExtensionCase> {};

// Only the last part of the path is looked at. "job." already counts as having an extension, a dot
// in the folder "v1.2" does not, and a path ending in a separator has no name to extend.
TEST_P(WithDefaultExtension, AppendedOnlyToANameWithoutAnyExtension) {
    EXPECT_EQ(NameWithDefaultExtension(GetParam().fileName, GetParam().extension),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithDefaultExtension,
    testing::Values(
        ExtensionCase{"Appended", "C:\\work\\job", "ini", "C:\\work\\job.ini"},
        ExtensionCase{"HasOne", "C:\\work\\job.txt", "ini", "C:\\work\\job.txt"},
        ExtensionCase{"EndsInDot", "C:\\work\\job.", "ini", "C:\\work\\job."},
        ExtensionCase{"DotOnlyInTheFolder", "C:\\v1.2\\job", "ini", "C:\\v1.2\\job.ini"},
        ExtensionCase{"NoExtensionGiven", "C:\\work\\job", "", "C:\\work\\job"},
        ExtensionCase{"NoFileName", "C:\\work\\", "ini", "C:\\work\\"},
        // "ソ" is 0x83 0x5C: the file name is that character, not the part after it.
        ExtensionCase{"TrailByteInTheName", "C:\\a.b\\\x83\x5C", "ini", "C:\\a.b\\\x83\x5C.ini"}),
    [](const testing::TestParamInfo<ExtensionCase>& row) { return std::string(row.param.name); });

struct InitialNameCase {
    const char* name;
    std::string fileName;
    std::string folder;
    std::string expected;
};

void PrintTo(const InitialNameCase& c, std::ostream* out) {
    *out << c.name;
}

class InitialName : public testing::TestWithParam<InitialNameCase> {};

// The name alone is given only when the file lies directly in the folder. The folder is compared
// without letter case and with or without its trailing separator. An empty folder keeps the full
// name. Another folder, a subfolder or a bare name gives nothing.
TEST_P(InitialName, ShownOnlyWhereTheDialogOpens) {
    EXPECT_EQ(DialogInitialName(GetParam().fileName, GetParam().folder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialName,
    testing::Values(
        InitialNameCase{"NoFolderKeepsTheFullName", "C:\\tools\\velbrask.ini", "",
                        "C:\\tools\\velbrask.ini"},
        InitialNameCase{"NothingAtAll", "", "C:\\work", ""},
        InitialNameCase{"InTheFolder", "C:\\work\\in.txt", "C:\\work", "in.txt"},
        InitialNameCase{"FolderWithSeparator", "C:\\work\\in.txt", "C:\\work\\", "in.txt"},
        InitialNameCase{"LettersWithoutCase", "c:\\WORK\\in.txt", "C:\\work", "in.txt"},
        InitialNameCase{"Root", "C:\\in.txt", "C:\\", "in.txt"},
        InitialNameCase{"OtherFolder", "C:\\data\\in.txt", "C:\\work", ""},
        InitialNameCase{"SubFolder", "C:\\work\\sub\\in.txt", "C:\\work", ""},
        InitialNameCase{"BareName", "in.txt", "C:\\work", ""},
        // "ソ" is 0x83 0x5C: the folder C:\ソ holds in.txt.
        InitialNameCase{"TrailByteFolder", "C:\\\x83\x5C\\in.txt", "C:\\\x83\x5C", "in.txt"}),
    [](const testing::TestParamInfo<InitialNameCase>& row) { return std::string(row.param.name); });

struct SelectionCase {
    const char* name;
    // Nothing after the name ends the list, and the test pads the rest with NUL bytes.
    std::string buffer; // as the dialog leaves it, NUL bytes included
    std::vector<std::string> expected;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectedNames : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectedNames, FullNamesInTheDialogsOrder) {
    // The rest of the dialog's buffer is NUL bytes.
    std::string buffer = GetParam().buffer;
    // The 16 NUL bytes stand for the rest of the dialog's buffer, so the list ends in a double
    // NUL. The size passed includes them.
    buffer.resize(buffer.size() + 16, '\0');
    EXPECT_EQ(DialogSelectedNames(buffer.data(), buffer.size()), GetParam().expected);
}

// A single name with nothing after it is one full path. Otherwise the first piece is the folder
// and each later piece is joined to it with a backslash, unless the folder already ends in one. A
// later piece standing alone must start with a backslash, or be a drive path longer than three
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectedNames,
    testing::Values(
        SelectionCase{"Nothing", "", {}},
        SelectionCase{"OneFile", "C:\\work\\in.txt", {"C:\\work\\in.txt"}},
        SelectionCase{
            "TwoFiles", "C:\\work\0a.txt\0b.txt\0"s, {"C:\\work\\a.txt", "C:\\work\\b.txt"}},
        SelectionCase{"RootFolder", "C:\\\0a.txt\0b.txt\0"s, {"C:\\a.txt", "C:\\b.txt"}},
        SelectionCase{"ShareFolder",
                      "\\\\srv\\share\0a b.txt\0c.txt\0"s,
                      {"\\\\srv\\share\\a b.txt", "\\\\srv\\share\\c.txt"}},
        SelectionCase{"FullNamesStandAlone",
                      "C:\\work\0D:\\x.txt\0\\y.txt\0z.txt\0"s,
                      {"D:\\x.txt", "\\y.txt", "C:\\work\\z.txt"}},
        // Three bytes are not enough to stand alone: "D:\" is joined like a name.
        SelectionCase{"ShortDriveName", "C:\\work\0D:\\\0"s, {"C:\\work\\D:\\"}},
        // A folder ending in "ソ" (trail byte 0x5C) gets its backslash.
        SelectionCase{"TrailByteFolder",
                      "C:\\\x83\x5C\0a.txt\0b.txt\0"s,
                      {"C:\\\x83\x5C\\a.txt", "C:\\\x83\x5C\\b.txt"}}),
    [](const testing::TestParamInfo<SelectionCase>& row) { return std::string(row.param.name); });

TEST(SelectedNamesBuffer, AFullBufferWithoutItsEndIsReadToItsLastByte) {
    // No NUL follows "bb": reading stops at the size given, so "bb" is the last name.
    const std::string buffer = "C:\\work\0a.txt\0bb"s;
    EXPECT_EQ(DialogSelectedNames(buffer.data(), buffer.size()),
              (std::vector<std::string>{"C:\\work\\a.txt", "C:\\work\\bb"}));
}

class HelpUrl : public testing::TestWithParam<TextCase> {};

TEST_P(HelpUrl, FileUrlOfTheHelpFile) {
    EXPECT_EQ(FileUrlFromPath(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpUrl,
    testing::Values(
        TextCase{"Drive", "C:\\tools\\velbrask.hlp", "file:///C:/tools/velbrask.hlp"},
        TextCase{"Blanks", "C:\\Program Files\\v b.hlp", "file:///C:/Program%20Files/v%20b.hlp"},
        TextCase{"Share", "\\\\srv\\share\\velbrask.hlp", "file://srv/share/velbrask.hlp"},
        TextCase{"Reserved", "C:\\a#b%c?d&e.hlp", "file:///C:/a%23b%25c%3Fd%26e.hlp"},
        // "ヘルプ" in code page 932 stays as it is.
        TextCase{"DoubleByteKept", "C:\\\x83\x77\x83\x8B\x83\x76\\v.hlp",
                 "file:///C:/\x83\x77\x83\x8B\x83\x76/v.hlp"},
        // "ソ" is 0x83 0x5C and "ポ" 0x83 0x7C: their trail bytes are no "\" and no "|".
        TextCase{"TrailBytesKept", "C:\\\x83\x5C\\\x83\x7C.hlp",
                 "file:///C:/\x83\x5C/\x83\x7C.hlp"}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

} // namespace
