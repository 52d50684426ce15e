// Showing the help: the browser registered for HTML files gets the guide's URL; without
// one, the shell opens an ".html" copy; the ".hlp" name never reaches the shell, which
// would open the system's old help viewer on it. The choice with a scripted system, then
// the copy made with the system's own files.
#include "HelpBrowser.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kHelpFile = "C:\\Program Files\\Velbrask\\velbrask.hlp";
const std::string kCopy = "C:\\Temp\\velbrask.html";

// A system whose answers are set beforehand and which keeps what it was asked to do.
struct ScriptedShell : HelpShell {
    std::string Browser;
    bool BrowserStarts = true;
    std::string Temporary = "C:\\Temp\\";
    bool Copies = true;
    bool Opens = true;

    std::vector<std::string> Started;
    std::vector<std::string> Copied;
    std::vector<std::string> Opened;

    std::string AssociatedProgram(const std::string& extension) override {
        return extension == ".html" ? Browser : std::string();
    }
    bool StartProgram(const std::string& program, const std::string& argument) override {
        Started.push_back(program + " " + argument);
        return BrowserStarts;
    }
    bool ShellOpen(const std::string& file) override {
        Opened.push_back(file);
        return Opens;
    }
    std::string TemporaryFolder() override { return Temporary; }
    bool CopyOver(const std::string& from, const std::string& to) override {
        Copied.push_back(from + " > " + to);
        return Copies;
    }
};

TEST(ShowHelpFile, TheBrowserElseAnHtmlCopyAndNeverTheHlpNameToTheShell) {
    const std::string browser = "C:\\Browser\\browse.exe";
    const std::string url = "file:///C:/Program%20Files/Velbrask/velbrask.hlp";
    const std::string copying = kHelpFile + " > " + kCopy;
    struct Case {
        const char* what;
        std::string browser;
        bool browserStarts, copies, opens;
        std::string temporary;
        HelpShown shown;
        std::vector<std::string> started, copied, opened;
    };
    const Case cases[] = {
        {"a browser for HTML",
         browser,
         true,
         true,
         true,
         "C:\\Temp\\",
         HelpShown::InBrowser,
         {browser + " " + url},
         {},
         {}},
        {"no browser",
         "",
         true,
         true,
         true,
         "C:\\Temp\\",
         HelpShown::AsHtmlCopy,
         {},
         {copying},
         {kCopy}},
        {"a browser that does not start",
         browser,
         false,
         true,
         true,
         "C:\\Temp\\",
         HelpShown::AsHtmlCopy,
         {browser + " " + url},
         {copying},
         {kCopy}},
        {"nothing opens HTML files",
         "",
         true,
         true,
         false,
         "C:\\Temp\\",
         HelpShown::NotShown,
         {},
         {copying},
         {kCopy}},
        {"no copy", "", true, false, true, "C:\\Temp\\", HelpShown::NotShown, {}, {copying}, {}},
        {"no temporary folder", "", true, true, true, "", HelpShown::NotShown, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedShell shell;
        shell.Browser = c.browser;
        shell.BrowserStarts = c.browserStarts;
        shell.Copies = c.copies;
        shell.Opens = c.opens;
        shell.Temporary = c.temporary;
        EXPECT_EQ(ShowHelpFile(kHelpFile, shell), c.shown);
        EXPECT_EQ(shell.Started, c.started);
        EXPECT_EQ(shell.Copied, c.copied);
        EXPECT_EQ(shell.Opened, c.opened);
    }
}

TEST(ShowHelpFile, TheCopyIsTheGuidesOwnNameWithHtml) {
    struct Case {
        const char* what;
        std::string helpFile, copy;
    };
    const Case cases[] = {
        {"beside the program", kHelpFile, "D:\\t\\velbrask.html"},
        {"a folder with a dot, a name without one", "C:\\v.1\\guide", "D:\\t\\guide.html"},
        // "表示" ends in 0x5C, the byte of a backslash, as the second byte of "表".
        {"a double-byte name", "C:\\\x95\x5C\\\x95\x5C\x8E\xA6.hlp",
         "D:\\t\\\x95\x5C\x8E\xA6.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HtmlCopyOfHelp(c.helpFile, "D:\\t\\"), c.copy);
    }
}

TEST(ShowHelpFile, TheMessageSaysWhereTheGuideIs) {
    const std::string message = HelpNotShownMessage(kHelpFile);
    EXPECT_NE(message.find("HTML"), std::string::npos) << message;
    EXPECT_EQ(message.substr(message.size() - kHelpFile.size()), kHelpFile);
}

// The system's own shell, with nothing registered for HTML files and an "open" that finds
// nothing (so that no program starts while the tests run).
struct ShellWithoutBrowser : SystemHelpShell {
    ShellWithoutBrowser() : SystemHelpShell(nullptr) {}
    std::vector<std::string> Opened;
    std::string AssociatedProgram(const std::string&) override { return {}; }
    bool ShellOpen(const std::string& file) override {
        Opened.push_back(file);
        return false;
    }
};

TEST(SystemHelpShell, CopiesTheGuideIntoTheTemporaryFolderAsHtml) {
    TemporaryFolder guideFolder;
    TemporaryFolder temporary;
    EnvironmentKeeper keeper(kTemporaryFolderVariable);
    UseTemporaryFolder(temporary.Path());
    const std::string guide = guideFolder / "velbrask.hlp";
    const std::string text = "<html><body>guide</body></html>\r\n";
    WriteWholeFile(guide, text);
    const std::string copy = temporary / "velbrask.html";
    WriteWholeFile(copy, "an older copy");

    ShellWithoutBrowser shell;
    EXPECT_EQ(shell.TemporaryFolder(), temporary.Path() + "\\");
    EXPECT_EQ(ShowHelpFile(guide, shell), HelpShown::NotShown);
    EXPECT_EQ(shell.Opened, std::vector<std::string>{copy});
    EXPECT_EQ(ReadWholeFile(copy), text);

    // An extension nobody registered has no program: the lookup says so, no guess.
    SystemHelpShell system(nullptr);
    EXPECT_EQ(system.AssociatedProgram(".velbrask-unregistered"), "");
}

} // namespace
