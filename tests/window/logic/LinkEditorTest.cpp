// The editor that opens a link: its arguments, the one command line they travel in, and
// real starts of a stand-in editor that logs what it received.
#include "LinkEditor.h"
#include "LinkTestSupport.h"
#include "ProgramStart.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

TEST(LinkEditorTest, PlaceholdersAndKnownEditors) {
    const std::string file = "/w/a b {line}.c";
    const struct {
        std::string Chosen;
        long Line, Column;
        Arguments Expected;
    } cases[] = {
        {"ed --goto {file}:{line}:{column}", 12, 5, {"ed", "--goto", file + ":12:5"}},
        {"\"/opt/my ed/ed\" {file} +{line} -c{column}", 3, 0, {"/opt/my ed/ed", file, "+3", "-c1"}},
        {"ed \"{file}\" --line \"{line}\"", 0, 0, {"ed", file, "--line", "1"}},
        // Without placeholders the whole text names the program, as for the parameter file.
        {"/opt/my ed/ed", 3, 0, {"/opt/my ed/ed", file}},
        {"gedit", 3, 0, {"gedit", "+3", file}},
        {"/usr/bin/geany", 3, 0, {"/usr/bin/geany", "+3", file}},
        {"kate", 3, 0, {"kate", "--line", "3", file}},
        {"kwrite", 0, 0, {"kwrite", file}},
        {"mousepad", 3, 0, {"mousepad", file}},
    };
    for (const auto& c : cases) {
        EditorEnvironment env;
        env.Chosen = c.Chosen;
        EXPECT_EQ(LinkEditorArguments(file, c.Line, c.Column, env), c.Expected) << c.Chosen;
    }
}

TEST(LinkEditorTest, OneCommandLineSplitsBackIntoTheArguments) {
    const PathStyle P = PathStyle::Posix;
    const struct {
        PathStyle Style;
        Arguments Given;
        std::string Line;
    } cases[] = {
        {P, {"ed", "plain", "a b", ""}, "ed plain \"a b\" \"\""},
        {P, {"/my ed", "x"}, "\"/my ed\" x"},
        {P,
         {"ed", "say \"hi\"", "a\\b", "a\\\"b", "end\\ x\\"},
         "ed \"say \\\"hi\\\"\" a\\b \"a\\\\\\\"b\" \"end\\ x\\\\\""},
        {P, {"ed", "$(rm x);`y`&|<>'z'", "%PATH% ^&"}, "ed \"$(rm x);`y`&|<>'z'\" \"%PATH% ^&\""},
        // Code page 932: 表 ends in 0x5C, which is no backslash and is not doubled.
        {PathStyle::Windows,
         {"notepad.exe", "C:\\a b\\\x95\x5C"},
         "notepad.exe \"C:\\a b\\\x95\x5C\""},
        {PathStyle::Windows, {"notepad.exe", "C:\\a b\\"}, "notepad.exe \"C:\\a b\\\\\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineOfArguments(c.Given, c.Style), c.Line);
        if (c.Style == P) {
            EXPECT_EQ(SplitCommandLine(c.Line), c.Given) << c.Line;
        }
    }
}

namespace {

// A folder with the stand-in editor, its log, and a file to open.
class StartedEditor : public ::testing::Test {
  protected:
    // A copy of the stand-in editor in the folder under `name`.
    std::string Editor(const std::string& name) {
        const std::string path = folder_ / (name + kProgramSuffix);
        CopyProgram(HELPER_FAKE_EDITOR, path);
        return path;
    }
    // What the editor received once it ran: its name, then its arguments.
    Arguments Received() { return LogLines(WaitForFile(log_)); }

#ifdef _WIN32
    static constexpr const char* kProgramSuffix = ".exe";
#else
    static constexpr const char* kProgramSuffix = "";
#endif

    TemporaryFolder folder_;
    const std::string log_ = folder_ / "log";
    EnvironmentKeeper logVariable_{"FAKE_EDITOR_LOG"};
    EnvironmentKeeper chosen_{"VELBRASK_EDITOR"};
    EnvironmentKeeper path_{"PATH"};
    void SetUp() override {
        RestoreEnvironment("FAKE_EDITOR_LOG", log_.c_str());
    }
};

// A name with blanks and the characters that shells and cmd.exe would act on; on
// Windows one that ends in a code page 932 character whose trail byte is 0x5C.
std::string AwkwardName() {
    if (HostPathStyle() == PathStyle::Windows)
        return "a b&^%PATH%(x)';\x95\x5C";
    return "a b;$(touch x)&|'q\"`y`*.c";
}

} // namespace

TEST_F(StartedEditor, ChosenEditorGetsTheFileAsOneArgument) {
    const std::string editor = Editor("fake editor");
    const std::string file = folder_ / AwkwardName();
    RestoreEnvironment("VELBRASK_EDITOR",
                       ("\"" + editor + "\" --line={line} {column} {file}").c_str());
    std::string program;
    ASSERT_EQ(StartLinkEditor(file, 12, 0, CurrentEditorEnvironment(), program), 0);
    EXPECT_EQ(Received(), (Arguments{"fake editor", "--line=12", "1", file}));
    EXPECT_EQ(program, editor);
}

TEST_F(StartedEditor, AChosenEditorThatIsMissingFails) {
    RestoreEnvironment("VELBRASK_EDITOR", (folder_ / "missing {file}").c_str());
    std::string program;
    EXPECT_NE(StartLinkEditor(folder_ / "a.c", 1, 0, CurrentEditorEnvironment(), program), 0);
    EXPECT_EQ(program, folder_ / "missing");
}

#ifdef _WIN32
// cmd.exe reads a batch file's command line again: a name it would act on never reaches it.
TEST_F(StartedEditor, ABatchFileEditorGetsNoNameThatCmdWouldRun) {
    RestoreEnvironment("VELBRASK_EDITOR", (folder_ / "ed.CMD {file}").c_str());
    std::string program;
    for (const char* name : {"a&calc.c", "%PATH%.c", "a^b.c", "a|b.c", "x>y.c"})
        EXPECT_EQ(StartLinkEditor(folder_ / name, 1, 0, CurrentEditorEnvironment(), program),
                  ERROR_BAD_ARGUMENTS)
            << name;
    // Other names are tried (this batch file does not exist), among them a code page 932
    // character whose trail byte is 0x7C ("|" alone).
    for (const char* name : {"a b (1).c", "\x83\x7C.c"}) {
        const int error =
            StartLinkEditor(folder_ / name, 1, 0, CurrentEditorEnvironment(), program);
        EXPECT_NE(error, 0) << name;
        EXPECT_NE(error, ERROR_BAD_ARGUMENTS) << name;
    }
}

// Notepad, found first in the current folder as the system's search order has it.
TEST_F(StartedEditor, NotepadOpensTheFileWithoutALine) {
    Editor("notepad");
    CurrentFolderKeeper keeper;
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.Path().c_str()));
    RestoreEnvironment("VELBRASK_EDITOR", nullptr);
    const std::string file = folder_ / AwkwardName();
    std::string program;
    ASSERT_EQ(StartLinkEditor(file, 12, 3, CurrentEditorEnvironment(), program), 0);
    EXPECT_EQ(Received(), (Arguments{"notepad", file}));
}
#else
// Without VELBRASK_EDITOR: the first known editor on PATH with its line option, else
// the desktop's opener, else nothing (reported as a missing program).
TEST_F(StartedEditor, KnownEditorsOnPath) {
    RestoreEnvironment("VELBRASK_EDITOR", nullptr);
    const std::string file = folder_ / AwkwardName();
    const struct {
        const char* Editor;
        Arguments Expected;
    } cases[] = {
        {"geany", {"geany", "+12", file}},
        {"kate", {"kate", "--line", "12", file}},
        {"mousepad", {"mousepad", file}},
        {"xdg-open", {"xdg-open", file}},
    };
    for (const auto& c : cases) {
        TemporaryFolder bin;
        CopyProgram(HELPER_FAKE_EDITOR, bin / c.Editor);
        RestoreEnvironment("PATH", bin.Path().c_str());
        std::filesystem::remove(log_);
        std::string program;
        ASSERT_EQ(StartLinkEditor(file, 12, 3, CurrentEditorEnvironment(), program), 0);
        EXPECT_EQ(Received(), c.Expected) << c.Editor;
        EXPECT_EQ(program, bin / c.Editor);
    }
    TemporaryFolder empty;
    RestoreEnvironment("PATH", empty.Path().c_str());
    std::string program;
    EXPECT_EQ(StartLinkEditor(file, 12, 3, CurrentEditorEnvironment(), program), ENOENT);
    EXPECT_EQ(program, "");
}
#endif
