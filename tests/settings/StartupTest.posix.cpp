/*
 * Checks the POSIX start-up helpers from Startup.h: which command-line arguments count, how a
 * settings argument is joined to the program's folder, and where the running program file lies
 * whatever the current directory. It also covers how an extension is swapped, how the title is
 * made from the file name, where a settings file is proposed and where the help file is found.
 * Table cases use gtest value-parameterised suites. The file-system tests build a tree under a
 * TempFolder and fill it with WriteBytes, so each starts from an empty folder.
 */
#include "Startup.h"
#include "TempFolder.h"
#include "Translate.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Only empty strings are dropped, and argument 0 is never counted. A lone space is kept and the
// order is unchanged, so {"velbrask", "", "job.ini", ""} gives just {"job.ini"}.
TEST(CountedArguments, EmptyArgumentsAreNotCounted) {
    const char* none[] = {"velbrask"};
    EXPECT_TRUE(CountedArguments(1, none).empty());
    const char* one[] = {"velbrask", "", "job.ini", ""};
    EXPECT_EQ(CountedArguments(4, one), std::vector<std::string>{"job.ini"});
    const char* two[] = {"velbrask", "my", "job.ini"};
    EXPECT_EQ(CountedArguments(3, two), (std::vector<std::string>{"my", "job.ini"}));
    const char* blank[] = {"velbrask", " "};
    EXPECT_EQ(CountedArguments(2, blank), std::vector<std::string>{" "});
}

struct PathCase {
    std::string argument;
    std::string expected;
};

class SettingsPath : public testing::TestWithParam<PathCase> {};

// The program folder passed in already ends with "/", so a bare name is appended as it stands:
// "job.ini" gives "/opt/velbrask/job.ini".
TEST_P(SettingsPath, JoinsToTheProgramFolderOnlyWithoutSeparator) {
    EXPECT_EQ(SettingsPathForArgument(GetParam().argument, "/opt/velbrask/"), GetParam().expected);
}

// Any argument holding a "/" comes back untouched, whether absolute or relative. A backslash is no
// separator here, so "d:\\jobs\\a.ini" counts as a bare name and is joined.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPath,
    testing::Values(PathCase{"job.ini", "/opt/velbrask/job.ini"},
                    PathCase{"/jobs/a.ini", "/jobs/a.ini"}, PathCase{"sub/a.ini", "sub/a.ini"},
                    PathCase{"./a.ini", "./a.ini"},
                    PathCase{"d:\\jobs\\a.ini", "/opt/velbrask/d:\\jobs\\a.ini"},
                    PathCase{"my job.ini", "/opt/velbrask/my job.ini"}));

// With a null buffer realpath allocates the result with malloc, hence the free. Links are
// resolved, so the comparison is between canonical paths. On failure it returns null and this
// gives "", which the caller asserts against.
std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    std::string result = resolved ? resolved : "";
    std::free(resolved);
    return result;
}

// Restores the current directory however the test ends.
class CurrentDirectory {
  public:
    // getcwd(nullptr, 0) allocates a buffer of the needed size, which the destructor frees after
    // returning to it; (void)! discards chdir's result.
    CurrentDirectory() : saved_(::getcwd(nullptr, 0)) {}
    ~CurrentDirectory() {
        (void)!::chdir(saved_);
        std::free(saved_);
    }

  private:
    char* saved_;
};

// VELBRASK_TEST_PROGRAM names this test's own executable. Its resolved path is compared before and
// after moving into another folder. restore is declared after elsewhere, so it is destroyed first:
// the old directory is entered again before the temporary folder is removed.
TEST(ProgramFile, FoundFromTheProcessNotTheCurrentDirectory) {
    const std::string expected = RealPath(VELBRASK_TEST_PROGRAM);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ProgramFilePath(), expected);

    TempFolder elsewhere;
    CurrentDirectory restore;
    ASSERT_EQ(::chdir(elsewhere.Path().c_str()), 0);
    EXPECT_EQ(ProgramFilePath(), expected);
    const std::string folder = ProgramFileFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder ends with "/", and adding the name after the last "/" gives the full path back:
    // "/a/b/prog" has folder "/a/b/".
    EXPECT_EQ(folder + expected.substr(expected.rfind('/') + 1), expected);
}

struct ExtensionCase {
    std::string path;
    std::string expected;
};

class ChangeExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ChangeExtension, ReplacesOrAppendsTheFileNamesExtension) {
    EXPECT_EQ(ChangeFileExtension(GetParam().path, ".ini"), GetParam().expected);
}

// Only a dot in the file name counts, so "/opt/v1.2/velbrask" gains ".ini". Only the last
// extension is replaced ("a.tar.gz" gives "a.tar.ini"), a trailing dot gives "a.ini", and an empty
// path becomes ".ini".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeExtension,
    testing::Values(ExtensionCase{"/opt/v/velbrask", "/opt/v/velbrask.ini"},
                    ExtensionCase{"/opt/v/velbrask.exe", "/opt/v/velbrask.ini"},
                    ExtensionCase{"/opt/v1.2/velbrask", "/opt/v1.2/velbrask.ini"},
                    ExtensionCase{"/opt/v/a.tar.gz", "/opt/v/a.tar.ini"},
                    ExtensionCase{"/opt/v/a.", "/opt/v/a.ini"},
                    ExtensionCase{"velbrask", "velbrask.ini"}, ExtensionCase{"", ".ini"}));

struct TitleCase {
    std::string path;
    std::string expected;
};

class Title : public testing::TestWithParam<TitleCase> {};

TEST_P(Title, FileNameCutAtFirstDotWithTheRestLowered) {
    EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().expected);
}

// The name is cut at its first dot. An all-capitals name keeps its first character and lowers the
// rest ("VELBRASK" gives "Velbrask"), while a lower-case one stays as it is. A multi-byte first
// character such as Ä stays whole. A leading dot, a path ending in "/" and an empty path all give
// "".
INSTANTIATE_TEST_SUITE_P(Cases, Title,
                         testing::Values(TitleCase{"/usr/bin/VELBRASK", "Velbrask"},
                                         TitleCase{"/usr/bin/velbrask", "velbrask"},
                                         TitleCase{"/x.y/Prog.Name.exe", "Prog"},
                                         TitleCase{"ABC", "Abc"}, TitleCase{"/opt/ÄBC.exe", "Äbc"},
                                         TitleCase{"/opt/ÉÀB", "ÉÀb"},
                                         TitleCase{"/opt/実行ABC", "実行abc"},
                                         TitleCase{"/opt/.hidden", ""}, TitleCase{"/opt/", ""},
                                         TitleCase{"", ""}));

} // namespace

namespace {

// name becomes the test's name through the generator lambda, so each value must be a distinct
// valid gtest name.
struct ProposalCase {
    const char* name;
    bool writable;
    std::string configHome;
    std::string home;
    std::string expected;
};

class SettingsProposal : public testing::TestWithParam<ProposalCase> {};

// When writable is true the file lies beside the program, with its extension changed. Otherwise an
// absolute configHome is used with "velbrask/" added, and a trailing slash is not doubled. A
// relative configHome is ignored and home + "/.config/velbrask/" is used, and with neither given
// the file falls back beside the program.
TEST_P(SettingsProposal, BesideTheProgramOrInTheUsersConfigFolder) {
    const ProposalCase& c = GetParam();
    EXPECT_EQ(SettingsFileProposal("/usr/bin/velbrask", c.writable, c.configHome, c.home),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsProposal,
    testing::Values(
        ProposalCase{"WritableFolder", true, "/cfg", "/home/u", "/usr/bin/velbrask.ini"},
        ProposalCase{"ConfigHome", false, "/cfg", "/home/u", "/cfg/velbrask/velbrask.ini"},
        ProposalCase{"ConfigHomeWithSlash", false, "/cfg/", "/home/u",
                     "/cfg/velbrask/velbrask.ini"},
        ProposalCase{"DefaultConfigFolder", false, "", "/home/u",
                     "/home/u/.config/velbrask/velbrask.ini"},
        ProposalCase{"RelativeConfigHomeIgnored", false, "cfg", "/home/u",
                     "/home/u/.config/velbrask/velbrask.ini"},
        ProposalCase{"NoFolderOfTheUsers", false, "", "", "/usr/bin/velbrask.ini"}),
    [](const testing::TestParamInfo<ProposalCase>& row) { return std::string(row.param.name); });

// Files are added one at a time, so each lookup sees the ones before. The installed path keeps its
// "bin/../share" form, with no normalising.
TEST(HelpFile, FoundBesideTheProgramOrInstalledUnderShare) {
    TempFolder tmp;
    const std::string bin = tmp.Path() + "/usr/bin/";
    const std::string share = tmp.Path() + "/usr/share/velbrask/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    const std::string program = bin + "velbrask";

    // Neither there: the name beside the program, for the viewer to report.
    EXPECT_EQ(FindHelpFile(program), bin + "velbrask.hlp");
    // Installed: found through the program's folder.
    WriteBytes(share + "velbrask.hlp", "<html></html>");
    EXPECT_EQ(FindHelpFile(program), bin + "../share/velbrask/velbrask.hlp");
    // Beside the program (a build tree): that one first.
    WriteBytes(bin + "velbrask.hlp", "<html></html>");
    EXPECT_EQ(FindHelpFile(program), bin + "velbrask.hlp");
    // A folder of that name is no help file.
    const std::string other = bin + "other";
    std::filesystem::create_directory(bin + "other.hlp");
    // The program is named "other" but the file found under share is still velbrask.hlp, so the
    // installed name does not follow the program's name.
    EXPECT_EQ(FindHelpFile(other), bin + "../share/velbrask/velbrask.hlp");
}

// In English the English guide is looked for first, beside the program and installed; the
// Japanese one stands in where it is missing.
TEST(HelpFile, EnglishGuideFirstInEnglish) {
    TempFolder tmp;
    const std::string bin = tmp.Path() + "/usr/bin/";
    const std::string share = tmp.Path() + "/usr/share/velbrask/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    const std::string program = bin + "velbrask";
    struct Case {
        const char* present; // under tmp/usr
        std::string english, japanese;
    };
    // Files from earlier rows stay. Row 3 therefore shows English preferring the installed .en.hlp
    // over a plain .hlp beside the program, while Japanese takes the plain one beside the program.
    // The English order is thus .en beside, .en installed, plain beside, plain installed.
    const Case cases[] = {
        {"share/velbrask/velbrask.hlp", bin + "../share/velbrask/velbrask.hlp",
         bin + "../share/velbrask/velbrask.hlp"},
        {"share/velbrask/velbrask.en.hlp", bin + "../share/velbrask/velbrask.en.hlp",
         bin + "../share/velbrask/velbrask.hlp"},
        {"bin/velbrask.hlp", bin + "../share/velbrask/velbrask.en.hlp", bin + "velbrask.hlp"},
        {"bin/velbrask.en.hlp", bin + "velbrask.en.hlp", bin + "velbrask.hlp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        WriteBytes(tmp.Path() + "/usr/" + c.present, "<html></html>");
        // English is set only for the first lookup, and each round goes back to Japanese before
        // the second.
        UseLanguage(UiLanguage::English);
        const std::string english = FindHelpFile(program);
        UseLanguage(UiLanguage::Japanese);
        EXPECT_EQ(english, c.english);
        EXPECT_EQ(FindHelpFile(program), c.japanese);
    }
}

} // namespace
