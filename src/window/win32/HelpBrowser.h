#pragma once
// The help: an HTML guide (the program's path with ".hlp"), shown at its contents in
// the web browser the user has for HTML files. The shell takes a ".hlp" name for the
// system's old help format, so that name is never handed to it: without a browser
// registered for HTML the guide opens as an ".html" copy in the temporary folder, and
// when nothing can open that either, the user is told where the guide is.
#include <string>
#include <windows.h>

// What showing the help needs of the system.
class HelpShell {
  public:
    virtual ~HelpShell() = default;
    // The program registered to open files ending in `extension` (".html"); empty when
    // none is.
    virtual std::string AssociatedProgram(const std::string& extension) = 0;
    // Starts `program` with `argument`; whether it started.
    virtual bool StartProgram(const std::string& program, const std::string& argument) = 0;
    // The shell's "open" on `file`; whether something opened it.
    virtual bool ShellOpen(const std::string& file) = 0;
    // The folder for files of the moment, ending in a backslash.
    virtual std::string TemporaryFolder() = 0;
    // Copies `from` over `to`; whether it was copied.
    virtual bool CopyOver(const std::string& from, const std::string& to) = 0;
};

// How the help was shown; NotShown leaves telling the user to the caller.
enum class HelpShown { InBrowser, AsHtmlCopy, NotShown };

// Shows `helpFile` (ANSI code page): the HTML browser on its file: URL, else the shell's
// "open" on its ".html" copy (HtmlCopyOfHelp). A missing file is the browser's to report.
HelpShown ShowHelpFile(const std::string& helpFile, HelpShell& shell);

// The ".html" copy of `helpFile` in `temporaryFolder`: its own name with ".html".
std::string HtmlCopyOfHelp(const std::string& helpFile, const std::string& temporaryFolder);

// The message when nothing could show the help: where the guide is, and that a browser
// reads it.
std::string HelpNotShownMessage(const std::string& helpFile);

// HelpShell over the system's associations, processes, shell and files.
class SystemHelpShell : public HelpShell {
  public:
    explicit SystemHelpShell(HWND owner) : owner_(owner) {}
    std::string AssociatedProgram(const std::string& extension) override;
    bool StartProgram(const std::string& program, const std::string& argument) override;
    bool ShellOpen(const std::string& file) override;
    std::string TemporaryFolder() override;
    bool CopyOver(const std::string& from, const std::string& to) override;

  private:
    HWND owner_;
};
