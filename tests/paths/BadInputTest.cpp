// Odd and hostile names: each gives what the rules give, without reading out of range
// (these tests are meant to run under the address and undefined-behaviour sanitizers).
#include "ChooserRules.h"
#include "PathRules.h"
#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kLongWindowsFolder = "C:\\" + std::string(10000, 'x') + "\\";
const std::string kLongPosixFolder = "/" + std::string(10000, 'x') + "/";

TEST(BadInput, EmptyNames) {
    for (PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
        EXPECT_EQ(ExpandPath("", style, "/cwd"), "");
        EXPECT_EQ(DrivePart("", style), "");
        EXPECT_TRUE(SamePathPart("", "", style));
        EXPECT_EQ(MakeRelativePath("", "", style), "");
    }
    // The empty name is on no drive (not rooted), so it comes back as it is.
    EXPECT_EQ(MakeRelativePath(R"(C:\work\)", "", PathStyle::Windows), "");
    EXPECT_EQ(MakeRelativePath("/work/", "", PathStyle::Posix), "");
    EXPECT_EQ(SingleNameFieldText("", false, "/work", PathStyle::Posix, "/cwd"), "");
    EXPECT_EQ(InputNamesFieldText({}, false, 1, "/work", PathStyle::Posix, "/cwd"), "");
    EXPECT_EQ(InputNamesFieldText({"", ""}, true, 1, "/work", PathStyle::Posix, "/cwd"), "+");
    EXPECT_EQ(InputNamesFieldText({""}, true, 0, "/work", PathStyle::Posix, "/cwd"), " ");
}

TEST(BadInput, NamesThatAreOnlySeparators) {
    EXPECT_EQ(ExpandPath("/", PathStyle::Posix, "/cwd"), "/");
    EXPECT_EQ(ExpandPath("///", PathStyle::Posix, "/cwd"), "/");
    EXPECT_EQ(MakeRelativePath("/work/", "/", PathStyle::Posix), "../");
    EXPECT_EQ(MakeRelativePath("/", "/", PathStyle::Posix), "");
    EXPECT_EQ(ExpandPath("\\", PathStyle::Windows, R"(C:\work)"), R"(C:\)");
    EXPECT_EQ(ExpandPath("\\\\", PathStyle::Windows, R"(C:\work)"), "\\\\");
    // By the \\server\share rule the scan stops at the second byte, which is left out.
    EXPECT_EQ(DrivePart("\\\\", PathStyle::Windows), "\\");
    EXPECT_EQ(DrivePart("\\\\\\", PathStyle::Windows), "\\\\");
    EXPECT_EQ(MakeRelativePath(R"(C:\work\)", "\\", PathStyle::Windows), "\\");
    EXPECT_EQ(MakeRelativePath("\\", "\\", PathStyle::Windows), "");
    EXPECT_EQ(MakeRelativePath("\\\\", "\\\\srv", PathStyle::Windows), "\\\\srv");
    // A drive part longer than the folder part (\\srv has the folder part \\).
    EXPECT_EQ(MakeRelativePath("\\\\srv", "\\\\srv", PathStyle::Windows), "srv");
    EXPECT_EQ(MakeRelativePath("C:", "C:", PathStyle::Windows), "");
    EXPECT_EQ(MakeRelativePath("C:", "C:in.txt", PathStyle::Windows), "in.txt");
}

TEST(BadInput, BaseOfOnlyBlanksKeepsNamesFull) {
    const std::string saved = BaseFolder;
    UpdateBaseFolder("   ", PathStyle::Windows);
    EXPECT_EQ(MakeRelativePath(BaseFolder, R"(C:\a b\in.txt)", PathStyle::Windows),
              R"(C:\a b\in.txt)");
    UpdateBaseFolder("   ", PathStyle::Posix);
    EXPECT_EQ(MakeRelativePath(BaseFolder, "/a b/in.txt", PathStyle::Posix), "/a b/in.txt");
    BaseFolder = saved;
}

TEST(BadInput, DotDotBeyondTheRoot) {
    EXPECT_EQ(ExpandPath("/../../../in.txt", PathStyle::Posix, "/cwd"), "/in.txt");
    EXPECT_EQ(ExpandPath("../../../../in.txt", PathStyle::Posix, "/cwd"), "/in.txt");
    EXPECT_EQ(ExpandPath(R"(C:\..\..\in.txt)", PathStyle::Windows, R"(C:\work)"), R"(C:\in.txt)");
    EXPECT_EQ(ExpandPath(R"(\\srv\share\..\..\..\in.txt)", PathStyle::Windows, R"(C:\)"),
              R"(\\srv\share\in.txt)");
    // MakeRelativePath takes names as given: ".." counts as a folder.
    EXPECT_EQ(MakeRelativePath(R"(C:\work\)", R"(C:\..\in.txt)", PathStyle::Windows),
              R"(..\..\in.txt)");
    EXPECT_EQ(SingleNameFieldText("/../in.txt", false, "/work", PathStyle::Posix, "/cwd"),
              "../in.txt");
}

TEST(BadInput, VeryLongNamesAreHandledWhole) {
    const std::string windowsName = kLongWindowsFolder + "in.txt";
    EXPECT_EQ(ExpandPath(windowsName, PathStyle::Windows, R"(C:\)"), windowsName);
    EXPECT_EQ(MakeRelativePath(kLongWindowsFolder, windowsName, PathStyle::Windows), "in.txt");
    EXPECT_EQ(MakeRelativePath(R"(C:\work\)", windowsName, PathStyle::Windows),
              "..\\" + windowsName.substr(3));

    const std::string posixName = kLongPosixFolder + "in.txt";
    EXPECT_EQ(ExpandPath(posixName, PathStyle::Posix, "/"), posixName);
    EXPECT_EQ(ExpandPath("in.txt", PathStyle::Posix, kLongPosixFolder), posixName);
    EXPECT_EQ(MakeRelativePath(kLongPosixFolder, posixName, PathStyle::Posix), "in.txt");
    EXPECT_EQ(SingleNameFieldText(posixName, false, kLongPosixFolder, PathStyle::Posix, "/"),
              "in.txt");

    const std::vector<std::string> many(50, posixName);
    const std::string joined = InputNamesFieldText(many, true, 1, "", PathStyle::Posix, "/");
    EXPECT_EQ(joined.size(), many.size() * (posixName.size() + 1) - 1);
}

TEST(BadInput, DoubleByteCharactersCutShort) {
    // A lone lead byte at the end has no trail byte to skip over.
    const std::string lead(1, '\x83');
    EXPECT_EQ(MakeRelativePath(R"(C:\work\)", "C:\\work\\" + lead, PathStyle::Windows), lead);
    EXPECT_EQ(ExpandPath("C:\\" + lead, PathStyle::Windows, R"(C:\)"), "C:\\" + lead);
    EXPECT_FALSE(SamePathPart("A" + lead, "a", PathStyle::Windows));
    // Ten thousand lead bytes in a row: pairs, the last one alone.
    const std::string leads(10001, '\x81');
    EXPECT_EQ(MakeRelativePath(R"(C:\)", "C:\\" + leads, PathStyle::Windows), leads);
    EXPECT_EQ(ExpandPath(leads, PathStyle::Windows, R"(C:\work)"), "C:\\work\\" + leads);
    UpdateBaseFolder(leads, PathStyle::Windows);
    EXPECT_EQ(BaseFolder, leads + "\\");
}

TEST(BadInput, NamesWithBlanks) {
    EXPECT_EQ(MakeRelativePath("/a b/", "/a b/c d.txt", PathStyle::Posix), "c d.txt");
    EXPECT_EQ(SingleNameFieldText(" ", true, "", PathStyle::Posix, "/cwd"), "\" \"");
    EXPECT_EQ(ExpandPath(" ", PathStyle::Posix, "/cwd"), "/cwd/ ");
}

} // namespace
