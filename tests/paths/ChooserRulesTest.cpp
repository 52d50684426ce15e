/*
 * Pins down how chosen file names become field text. UpdateBaseFolder is checked against a table,
 * along with its handling of relative and read-only folder texts against StartFolder.
 * SingleNameFieldText and InputNamesFieldText are checked together through one table per path
 * style, plus three tests that use the host's defaults. ProgramFolder, BaseFolder, StartFolder and
 * ProgramFolderReadOnly are shared by the whole process and the functions under test change
 * BaseFolder. Each test therefore sets them through ProgramFolderScope or saves them by hand, and
 * puts them back so the results do not depend on test order.
 */
#include "ChooserRules.h"
#include "PathRules.h"
#include "ProgramFolder.h"
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the program folder for one test and puts both process-wide folders back after.
class ProgramFolderScope {
  public:
    // BaseFolder is saved along with ProgramFolder because UpdateBaseFolder and both choosers
    // overwrite it.
    explicit ProgramFolderScope(const std::string& folder)
        : savedProgram_(ProgramFolder), savedBase_(BaseFolder) {
        ProgramFolder = folder;
    }
    ~ProgramFolderScope() {
        ProgramFolder = savedProgram_;
        BaseFolder = savedBase_;
    }
    // Copying is deleted so the one saved state is restored exactly once, by this object alone.
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

  private:
    std::string savedProgram_;
    std::string savedBase_;
};

struct BaseCase {
    PathStyle style;
    std::string programFolder;
    std::string folderText;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const BaseCase& c) {
    // gtest prints this when a parameterized case fails. Shown is applied to both texts, because
    // some folder texts hold raw non-ASCII bytes.
    return out << Shown(c.folderText) << " -> " << Shown(c.expected);
}

class UpdateBaseFolderTable : public testing::TestWithParam<BaseCase> {};

TEST_P(UpdateBaseFolderTable, TakesTheFolderTextOrTheProgramFolder) {
    const BaseCase& c = GetParam();
    ProgramFolderScope scope(c.programFolder);
    UpdateBaseFolder(c.folderText, c.style);
    EXPECT_EQ(BaseFolder, c.expected);
}

constexpr PathStyle kWin = PathStyle::Windows;
constexpr PathStyle kPosix = PathStyle::Posix;

INSTANTIATE_TEST_SUITE_P(
    Folders, UpdateBaseFolderTable,
    testing::Values(BaseCase{kWin, R"(C:\tools\)", R"(C:\work)", R"(C:\work\)"},
                    BaseCase{kWin, R"(C:\tools\)", R"(C:\work\)", R"(C:\work\)"},
                    BaseCase{kWin, R"(C:\tools\)", "", R"(C:\tools\)"},
                    BaseCase{kWin, R"(C:\tools\)", "   ", "   \\"},
                    BaseCase{kWin, R"(C:\tools\)", R"(C:\a\..\b)", R"(C:\a\..\b\)"},
                    // Tested by byte: ソ (83 5C) and 表 (95 5C) end in 0x5C.
                    BaseCase{kWin, R"(C:\tools\)", "C:\\\x83\x5C", "C:\\\x83\x5C"},
                    BaseCase{kWin, R"(C:\tools\)", "C:\\\x95\x5C", "C:\\\x95\x5C"},
                    BaseCase{kPosix, "/opt/tools/", "/work", "/work/"},
                    BaseCase{kPosix, "/opt/tools/", "/work/", "/work/"},
                    BaseCase{kPosix, "/opt/tools/", "", "/opt/tools/"},
                    BaseCase{kPosix, "/opt/tools/", " ", " /"},
                    BaseCase{kPosix, "/opt/tools/", "C:\\work\\", "C:\\work\\/"},
                    // No program folder yet: nothing to form names against.
                    BaseCase{kPosix, "", "", ""}, BaseCase{kWin, "", "", ""}));

// A relative folder text is taken against the folder the program was started in, as
// Execute takes it, so chosen names become relative to the folder the job runs in; an
// installed program's empty folder text is that folder too.
TEST(UpdateBaseFolderTest, RelativeAndInstalledEmptyFoldersAreTakenAgainstTheStartFolder) {
    // With StartFolder at /home/user/jobs/, the rows trace each case. "examples" becomes
    // /home/user/jobs/examples/ and "../data" is collapsed to /home/user/data/, while an absolute
    // text only gains its slash. An empty text gives the program folder, unless the program folder
    // is read-only, in which case it gives the start folder. Each chosen name then comes out
    // relative to that base.
    ProgramFolderScope scope("/opt/tools/");
    const std::string savedStart = StartFolder;
    StartFolder = "/home/user/jobs/";
    struct Case {
        bool readOnly;
        std::string folderText, base, chosen, field;
    };
    for (const Case& c :
         {Case{false, "examples", "/home/user/jobs/examples/", "/home/user/jobs/examples/a.txt",
               "a.txt"},
          Case{false, "../data", "/home/user/data/", "/home/user/data/in.txt", "in.txt"},
          Case{false, "/work", "/work/", "/work/in.txt", "in.txt"},
          Case{false, "", "/opt/tools/", "/opt/tools/in.txt", "in.txt"},
          Case{true, "", "/home/user/jobs/", "/home/user/jobs/in.txt", "in.txt"}}) {
        // ProgramFolderReadOnly and StartFolder are not covered by ProgramFolderScope, so they are
        // put back by hand after the loop; EXPECTs never return early, so that always runs.
        ProgramFolderReadOnly = c.readOnly;
        UpdateBaseFolder(c.folderText, kPosix);
        EXPECT_EQ(BaseFolder, c.base) << c.folderText;
        // The current directory passed here plays no part in the result, since every chosen name
        // is already absolute.
        EXPECT_EQ(SingleNameFieldText(c.chosen, false, c.folderText, kPosix, "/elsewhere"), c.field)
            << c.folderText;
    }
    ProgramFolderReadOnly = false;
    StartFolder = savedStart;
}

// One row checks three writers against the same names. Each writer quotes a name that contains a
// blank. With inMode 1, names are joined by "+"; with inMode 0, each name is followed by a blank,
// including the last.
struct ChooserCase {
    const char* what;
    PathStyle style;
    bool fullPath;
    std::string folderText;
    std::vector<std::string> names;
    std::string singleText; // what a single-name chooser writes for names[0]
    std::string inputText1; // the input-files chooser with inMode 1 ("+")
    std::string inputText0; // the input-files chooser with inMode 0 (a blank)
};

std::ostream& operator<<(std::ostream& out, const ChooserCase& c) {
    return out << c.what;
}

class ChooserTable : public testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserTable, WritesTheFieldText) {
    const ChooserCase& c = GetParam();
    ProgramFolderScope scope(c.style == kWin ? R"(C:\tools\)" : "/opt/tools/");
    const std::string currentDir = c.style == kWin ? R"(C:\cwd)" : "/cwd";
    EXPECT_EQ(SingleNameFieldText(c.names.front(), c.fullPath, c.folderText, c.style, currentDir),
              c.singleText);
    EXPECT_EQ(InputNamesFieldText(c.names, c.fullPath, 1, c.folderText, c.style, currentDir),
              c.inputText1);
    EXPECT_EQ(InputNamesFieldText(c.names, c.fullPath, 0, c.folderText, c.style, currentDir),
              c.inputText0);
    // No button selected counts like the blank.
    EXPECT_EQ(InputNamesFieldText(c.names, c.fullPath, -1, c.folderText, c.style, currentDir),
              c.inputText0);
}

// Notable Windows rows. Drive letters and folder names match without regard to case, but only as
// whole names, so C:\workshop is not inside C:\work. On a share, only names on the same
// \\srv\share become relative; another share or drive stays full. When a name ends in "+", the
// joiner removes only its own trailing separator. A ".." inside a chosen name is expanded before
// the comparison.
INSTANTIATE_TEST_SUITE_P(
    Windows, ChooserTable,
    testing::Values(
        ChooserCase{"full path with a blank is quoted whole",
                    kWin,
                    true,
                    R"(C:\work)",
                    {R"(C:\Program Files\tool\run.exe)"},
                    R"("C:\Program Files\tool\run.exe")",
                    R"("C:\Program Files\tool\run.exe")",
                    R"("C:\Program Files\tool\run.exe" )"},
        ChooserCase{"folder without backslash",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(C:\work\run.exe)"},
                    "run.exe",
                    "run.exe",
                    "run.exe "},
        ChooserCase{"folder with backslash",
                    kWin,
                    false,
                    R"(C:\work\)",
                    {R"(C:\work\run.exe)"},
                    "run.exe",
                    "run.exe",
                    "run.exe "},
        ChooserCase{"empty folder uses the program folder",
                    kWin,
                    false,
                    "",
                    {R"(C:\tools\data\in.txt)"},
                    R"(data\in.txt)",
                    R"(data\in.txt)",
                    R"(data\in.txt )"},
        ChooserCase{"another drive stays full and quoted",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(D:\My Files\out.txt)"},
                    R"("D:\My Files\out.txt")",
                    R"("D:\My Files\out.txt")",
                    R"("D:\My Files\out.txt" )"},
        // The single-name chooser tests the relative name, the input chooser the full one.
        ChooserCase{"blank in the folder only",
                    kWin,
                    false,
                    R"(C:\My Data)",
                    {R"(C:\My Data\in.txt)"},
                    "in.txt",
                    R"("in.txt")",
                    R"("in.txt" )"},
        ChooserCase{"two files",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(C:\work\a.txt)", R"(C:\work\b.txt)"},
                    "a.txt",
                    "a.txt+b.txt",
                    "a.txt b.txt "},
        ChooserCase{"two files in a folder with a blank",
                    kWin,
                    false,
                    R"(C:\My Data)",
                    {R"(C:\My Data\a.txt)", R"(C:\My Data\b.txt)"},
                    "a.txt",
                    R"("a.txt"+"b.txt")",
                    R"("a.txt" "b.txt" )"},
        ChooserCase{"a name ending in plus loses only the last plus",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(C:\work\a+)"},
                    "a+",
                    "a+",
                    "a+ "},
        ChooserCase{"relative folder text",
                    kWin,
                    false,
                    "work",
                    {R"(C:\work\in.txt)"},
                    R"(C:\work\in.txt)",
                    R"(C:\work\in.txt)",
                    R"(C:\work\in.txt )"},
        ChooserCase{"folder of blanks",
                    kWin,
                    false,
                    "   ",
                    {R"(C:\work\in.txt)"},
                    R"(C:\work\in.txt)",
                    R"(C:\work\in.txt)",
                    R"(C:\work\in.txt )"},
        ChooserCase{"last folder character with trail byte 5C",
                    kWin,
                    false,
                    "C:\\\x83\x5C",
                    {"C:\\\x83\x5C\\in.txt"},
                    "\x83\x5C\\in.txt",
                    "\x83\x5C\\in.txt",
                    "\x83\x5C\\in.txt "},
        ChooserCase{"A-Z without case",
                    kWin,
                    false,
                    R"(c:\Work)",
                    {R"(C:\WORK\In.txt)"},
                    "In.txt",
                    "In.txt",
                    "In.txt "},
        ChooserCase{"whole folder names",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(C:\workshop\in.txt)"},
                    R"(..\workshop\in.txt)",
                    R"(..\workshop\in.txt)",
                    R"(..\workshop\in.txt )"},
        ChooserCase{"same share",
                    kWin,
                    false,
                    R"(\\srv\share\work)",
                    {R"(\\srv\share\data\in.txt)", R"(\\srv\other\in.txt)", R"(C:\in.txt)"},
                    R"(..\data\in.txt)",
                    R"(..\data\in.txt+\\srv\other\in.txt+C:\in.txt)",
                    R"(..\data\in.txt \\srv\other\in.txt C:\in.txt )"},
        ChooserCase{"a name with dot-dot is expanded first",
                    kWin,
                    false,
                    R"(C:\work)",
                    {R"(C:\work\x\..\in.txt)"},
                    "in.txt",
                    "in.txt",
                    "in.txt "}));

// POSIX rows differ from the Windows ones in two ways. Case tells folders apart, so /WORK is
// reached from /Work by "../WORK". A relative name from the dialog is first taken against the
// current directory: "in.txt" becomes /cwd/in.txt, which is "../in.txt" from /cwd/sub.
INSTANTIATE_TEST_SUITE_P(Posix, ChooserTable,
                         testing::Values(ChooserCase{"full path with a blank is quoted whole",
                                                     kPosix,
                                                     true,
                                                     "/work",
                                                     {"/opt/My Tools/run"},
                                                     R"("/opt/My Tools/run")",
                                                     R"("/opt/My Tools/run")",
                                                     R"("/opt/My Tools/run" )"},
                                         ChooserCase{"folder without separator",
                                                     kPosix,
                                                     false,
                                                     "/work",
                                                     {"/work/run"},
                                                     "run",
                                                     "run",
                                                     "run "},
                                         ChooserCase{"empty folder uses the program folder",
                                                     kPosix,
                                                     false,
                                                     "",
                                                     {"/opt/tools/data/in.txt"},
                                                     "data/in.txt",
                                                     "data/in.txt",
                                                     "data/in.txt "},
                                         ChooserCase{"blank in the folder only",
                                                     kPosix,
                                                     false,
                                                     "/home/u/My Data",
                                                     {"/home/u/My Data/in.txt"},
                                                     "in.txt",
                                                     R"("in.txt")",
                                                     R"("in.txt" )"},
                                         ChooserCase{"blank in the relative name",
                                                     kPosix,
                                                     false,
                                                     "/home/u",
                                                     {"/home/u/My Data/in.txt"},
                                                     R"("My Data/in.txt")",
                                                     R"("My Data/in.txt")",
                                                     R"("My Data/in.txt" )"},
                                         ChooserCase{"two files",
                                                     kPosix,
                                                     false,
                                                     "/work",
                                                     {"/work/a.txt", "/work/b.txt"},
                                                     "a.txt",
                                                     "a.txt+b.txt",
                                                     "a.txt b.txt "},
                                         ChooserCase{"relative folder text",
                                                     kPosix,
                                                     false,
                                                     "work",
                                                     {"/work/in.txt"},
                                                     "/work/in.txt",
                                                     "/work/in.txt",
                                                     "/work/in.txt "},
                                         ChooserCase{"folder of blanks",
                                                     kPosix,
                                                     false,
                                                     "   ",
                                                     {"/work/in.txt"},
                                                     "/work/in.txt",
                                                     "/work/in.txt",
                                                     "/work/in.txt "},
                                         ChooserCase{"case tells folders apart",
                                                     kPosix,
                                                     false,
                                                     "/Work",
                                                     {"/WORK/In.txt"},
                                                     "../WORK/In.txt",
                                                     "../WORK/In.txt",
                                                     "../WORK/In.txt "},
                                         ChooserCase{"whole folder names",
                                                     kPosix,
                                                     false,
                                                     "/work",
                                                     {"/workshop/in.txt"},
                                                     "../workshop/in.txt",
                                                     "../workshop/in.txt",
                                                     "../workshop/in.txt "},
                                         ChooserCase{"a relative name from the dialog",
                                                     kPosix,
                                                     false,
                                                     "/cwd/sub",
                                                     {"in.txt"},
                                                     "../in.txt",
                                                     "../in.txt",
                                                     "../in.txt "}));

// These calls use the default arguments, the host's style and current directory. The checks show
// that each choice rebuilds BaseFolder from the folder field given to it.
TEST(Choosers, BaseFolderFollowsTheFolderFieldAtEachChoice) {
    if (HostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "POSIX names with the host's defaults";
    ProgramFolderScope scope("/opt/tools/");
    EXPECT_EQ(SingleNameFieldText("/work/in.txt", false, "/work"), "in.txt");
    EXPECT_EQ(BaseFolder, "/work/");
    EXPECT_EQ(SingleNameFieldText("/work/in.txt", false, "/data"), "../work/in.txt");
    EXPECT_EQ(BaseFolder, "/data/");
}

TEST(Choosers, FullPathModeLeavesTheBaseFolderAlone) {
    if (HostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "POSIX names with the host's defaults";
    // In full-path mode the name comes back as it is and BaseFolder keeps what was set before the
    // call.
    ProgramFolderScope scope("/opt/tools/");
    BaseFolder = "/before/";
    EXPECT_EQ(InputNamesFieldText({"/work/a.txt"}, true, 1, "/work"), "/work/a.txt");
    EXPECT_EQ(BaseFolder, "/before/");
}

TEST(Choosers, HostStyleTakesRelativeDialogNamesAgainstTheCurrentDirectory) {
    if (HostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "POSIX names with the host's defaults";
    ProgramFolderScope scope("/opt/tools/");
    const std::string current = CurrentDirectory();
    ASSERT_FALSE(current.empty());
    // A bare name is taken against the real current directory. With that same directory as the
    // folder field, it comes back unchanged.
    EXPECT_EQ(SingleNameFieldText("in.txt", false, current), "in.txt");
}

} // namespace
