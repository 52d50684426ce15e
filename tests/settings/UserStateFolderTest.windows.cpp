// The per-user state folder on Windows: where LOCALAPPDATA puts it, and what an unset
// variable or a place that cannot hold a folder gives.
#include "UserStateFolder.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(UserStateFolder, FollowsLocalAppDataAndIsMadeOnTheWay) {
    EnvironmentKeeper keep("LOCALAPPDATA");
    struct Case {
        const char* under;    // appended to the temporary folder for LOCALAPPDATA
        const char* expected; // under the temporary folder
    };
    for (const Case& c :
         {Case{"\\local", "\\local\\Velbrask"}, Case{"\\local\\", "\\local\\Velbrask"},
          Case{"\\a\\b", "\\a\\b\\Velbrask"}}) {
        SCOPED_TRACE(c.under);
        TempFolder root;
        RestoreEnvironment("LOCALAPPDATA", (root.Path() + c.under).c_str());
        std::string problem;
        const std::string folder = UserStateFolder(&problem);
        EXPECT_EQ(folder, root.Path() + c.expected);
        EXPECT_EQ(problem, "");
        EXPECT_TRUE(IsFolder(folder));
        EXPECT_EQ(UserStateFile("view.ini"), folder + "\\view.ini");
    }
}

TEST(UserStateFolder, NoPlaceGivesNoneAndSaysWhy) {
    EnvironmentKeeper keep("LOCALAPPDATA");
    TempFolder root;
    WriteBytes(root.Path() + "\\file", "not a folder");
    for (const char* value : {static_cast<const char*>(nullptr), "file"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        RestoreEnvironment("LOCALAPPDATA", value ? (root.Path() + "\\" + value).c_str() : nullptr);
        std::string problem;
        EXPECT_EQ(UserStateFolder(&problem), "");
        EXPECT_NE(problem, "");
        // Where a place is named, the file's path is still known, for a message.
        EXPECT_EQ(UserStateFile("view.ini"),
                  value ? root.Path() + "\\" + value + "\\Velbrask\\view.ini" : "");
    }
}

} // namespace
