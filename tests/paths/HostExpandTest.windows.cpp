// The Windows host: full names from the system's full-path function, checked against the
// rules of the Windows path style, and what only the system knows (each drive's folder).
#include "ChooserRules.h"
#include "PathRules.h"
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

// A new folder under the system's temporary folder, made current for one test; the
// previous current folder comes back and the folder is removed afterwards.
class CurrentTemporaryFolder {
  public:
    CurrentTemporaryFolder() : previous_(CurrentDirectory()) {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "velbrask-paths-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
        if (!SetCurrentDirectoryA(path_.c_str()))
            throw std::runtime_error("cannot enter " + path_);
    }
    ~CurrentTemporaryFolder() {
        SetCurrentDirectoryA(previous_.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    CurrentTemporaryFolder(const CurrentTemporaryFolder&) = delete;
    CurrentTemporaryFolder& operator=(const CurrentTemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string previous_;
    std::string path_;
};

TEST(WindowsHost, UsesTheWindowsStyleAndTheSystemsCurrentFolder) {
    CurrentTemporaryFolder folder;
    EXPECT_EQ(HostPathStyle(), PathStyle::Windows);
    EXPECT_EQ(CurrentDirectory(), folder.Path());
    EXPECT_EQ(ExpandPath(""), "");
}

class WindowsHostExpand : public testing::TestWithParam<std::string> {};

// The system and the style's own rules agree on every name of this table.
TEST_P(WindowsHostExpand, AgreesWithTheWindowsStyle) {
    CurrentTemporaryFolder folder;
    const std::string& name = GetParam();
    EXPECT_EQ(Shown(ExpandPath(name)),
              Shown(ExpandPath(name, PathStyle::Windows, CurrentDirectory())));
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsHostExpand,
    testing::Values(R"(C:\work\in.txt)", R"(\\srv\share\work\in.txt)", R"(C:\a\..\b\in.txt)",
                    R"(C:\a\.\b\\\c.txt)", R"(C:/a/b.txt)", "in.txt", R"(..\in.txt)",
                    R"(C:\..\..\in.txt)", R"(\in.txt)", R"(sub\..\in.txt)", R"(C:\work\)",
                    R"(C:\work\..)", R"(\\srv\share\a\..\..\b.txt)", "c:in.txt",
                    // ソ (83 5C) ends in a trail byte 0x5C, which is no separator.
                    "\x83\x5C\\in.txt", "C:\\\x83\x5C\\..\\in.txt", "C:\\\x83\x5C",
                    "\x95\x5C\\\x83\x5C.txt"),
    [](const testing::TestParamInfo<std::string>& row) { return std::to_string(row.index); });

TEST(WindowsHost, ADriveRelativeNameTakesThatDrivesOwnFolder) {
    CurrentTemporaryFolder folder;
    // The system keeps the current folder of each other drive in the variable "=D:".
    ASSERT_TRUE(SetEnvironmentVariableA("=Z:", "Z:\\tmp\\keep"));
    EXPECT_EQ(ExpandPath("Z:in.txt"), "Z:\\tmp\\keep\\in.txt");
    EXPECT_EQ(ExpandPath("z:..\\in.txt"), "Z:\\tmp\\in.txt");
    SetEnvironmentVariableA("=Z:", nullptr);
    EXPECT_EQ(ExpandPath("Z:in.txt"), "Z:\\in.txt");
}

TEST(WindowsHost, NamesLongerThan260BytesComeBackWhole) {
    CurrentTemporaryFolder folder;
    const std::string longName = std::string(150, 'a') + "\\" + std::string(150, 'b') + ".txt";
    const std::string full = ExpandPath(longName);
    EXPECT_EQ(full, folder.Path() + "\\" + longName);
    EXPECT_GT(full.size(), 300u);
}

TEST(WindowsHost, ChoosersFormNamesWithTheHostsDefaults) {
    CurrentTemporaryFolder folder;
    EXPECT_EQ(SingleNameFieldText(R"(C:\work\in.txt)", false, R"(C:\work)"), "in.txt");
    EXPECT_EQ(SingleNameFieldText(folder.Path() + "\\in.txt", false, folder.Path()), "in.txt");
    EXPECT_EQ(InputNamesFieldText({R"(C:\My Data\a.txt)", R"(C:\My Data\b.txt)"}, false, 1,
                                  R"(C:\My Data)"),
              "\"a.txt\"+\"b.txt\"");
}

} // namespace
