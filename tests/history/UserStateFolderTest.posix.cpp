// The per-user state folder: where XDG_STATE_HOME and HOME put it, and that the folders
// made for it are the user's alone.
#include "UserStateFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(UserStateFolder, FollowsXdgStateHomeOnlyWhenItIsAFullPathAndIsMadePrivate) {
    EnvironmentKeeper keepState("XDG_STATE_HOME"), keepHome("HOME");
    struct Case {
        const char* state;    // nullptr: unset
        const char* expected; // under the temporary folder
    };
    for (const Case& c :
         {Case{"/xdg", "/xdg/velbrask"}, Case{"/xdg/", "/xdg/velbrask"},
          Case{"relative/state", "/home/.local/state/velbrask"},
          Case{"", "/home/.local/state/velbrask"}, Case{nullptr, "/home/.local/state/velbrask"}}) {
        SCOPED_TRACE(c.state ? c.state : "(unset)");
        TempFolder root;
        ::setenv("HOME", (root.Path() + "/home").c_str(), 1);
        ::mkdir((root.Path() + "/home").c_str(), 0755);
        RestoreEnvironment("XDG_STATE_HOME", c.state && c.state[0] == '/'
                                                 ? (root.Path() + c.state).c_str()
                                                 : c.state);
        std::string problem;
        const std::string folder = UserStateFolder(&problem);
        EXPECT_EQ(folder, root.Path() + c.expected);
        EXPECT_EQ(problem, "");
        // Every folder made on the way is the user's alone; HOME keeps its own mode.
        EXPECT_EQ(ModeOf(folder), 0700u);
        EXPECT_EQ(ModeOf(folder.substr(0, folder.rfind('/'))), 0700u);
        EXPECT_EQ(ModeOf(root.Path() + "/home"), 0755u);
        // Found again, as it is.
        EXPECT_EQ(UserStateFolder(), folder);
        EXPECT_EQ(UserStateFile("view.ini"), folder + "/view.ini");
    }
}

TEST(UserStateFolder, AFolderThatCannotBeMadeGivesNoneAndSaysWhy) {
    EnvironmentKeeper keepState("XDG_STATE_HOME");
    TempFolder root;
    WriteBytes(root / "file", "not a folder");
    ::setenv("XDG_STATE_HOME", (root / "file").c_str(), 1);
    std::string problem;
    EXPECT_EQ(UserStateFolder(&problem), "");
    EXPECT_NE(problem.find(root / "file"), std::string::npos) << problem;
    // The file's place is still known, for a message that names it.
    EXPECT_EQ(UserStateFile("view.ini"), root / "file" + "/velbrask/view.ini");
}

} // namespace
