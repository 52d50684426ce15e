// Start-up rules on Windows: backslashes, the program file from the system, and names in
// code page 932.
#include "Startup.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    std::string argument;
    std::string expected;
};

class WindowsSettingsPath : public testing::TestWithParam<PathCase> {};

TEST_P(WindowsSettingsPath, JoinsToTheProgramFolderOnlyWithoutBackslash) {
    EXPECT_EQ(SettingsPathForArgument(GetParam().argument, "C:\\tools\\"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsSettingsPath,
    testing::Values(PathCase{"job.ini", "C:\\tools\\job.ini"},
                    PathCase{"C:\\jobs\\a.ini", "C:\\jobs\\a.ini"},
                    PathCase{"sub\\a.ini", "sub\\a.ini"},
                    // Without a backslash: always a name in the program's folder.
                    PathCase{"d:/jobs/a.ini", "C:\\tools\\d:/jobs/a.ini"},
                    PathCase{"my job.ini", "C:\\tools\\my job.ini"},
                    // By byte: ソ (83 5C) counts as holding a backslash.
                    PathCase{"\x83\x5C.ini", "\x83\x5C.ini"}));

TEST(WindowsStartup, ProgramFileFromTheSystem) {
    const std::string path = ProgramFilePath();
    const std::string name = "\\settings_tests.exe";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_EQ(path[1], ':');
    EXPECT_EQ(ProgramFileFolder(), path.substr(0, path.size() - name.size() + 1));
}

TEST(WindowsStartup, ProgramFileDoesNotDependOnTheCurrentFolder) {
    const std::string before = ProgramFilePath();
    TemporaryFolder folder;
    CurrentFolderKeeper keeper;
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    EXPECT_EQ(ProgramFilePath(), before);
}

struct ExtensionCase {
    std::string path;
    std::string expected;
};

class WindowsExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(WindowsExtension, ReplacesOrAppendsTheExtension) {
    EXPECT_EQ(ChangeFileExtension(GetParam().path, ".ini"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsExtension,
    testing::Values(ExtensionCase{"C:\\tools\\velbrask.exe", "C:\\tools\\velbrask.ini"},
                    ExtensionCase{"C:\\my.tools\\velbrask", "C:\\my.tools\\velbrask.ini"},
                    ExtensionCase{"C:\\tools\\a.b.exe", "C:\\tools\\a.b.ini"},
                    ExtensionCase{"C:velbrask", "C:velbrask.ini"},
                    ExtensionCase{"C:\\\x83\x5C.d\\run", "C:\\\x83\x5C.d\\run.ini"}));

struct TitleCase {
    std::string path;
    std::string expected;
};

class WindowsTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowsTitle, FileNameCutAtTheFirstDotAndLowered) {
    EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsTitle,
    testing::Values(TitleCase{"C:\\Tools\\VELBRASK.EXE", "Velbrask"},
                    TitleCase{"C:\\Tools\\velbrask.exe", "velbrask"},
                    TitleCase{"C:\\A.B\\Run.Me.exe", "Run"},
                    // A double-byte first character stays whole; the trail byte of ソ
                    // after the first is no letter to lower, nor is that of ア (83 41).
                    TitleCase{"C:\\\x83\x5C\\\x83\x41X\x83\x41Y.exe", "\x83\x41x\x83\x41y"},
                    TitleCase{"C:\\tools\\\x83\x5C.exe", "\x83\x5C"}));

} // namespace
