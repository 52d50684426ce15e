// velbrask.exe: the main window on Windows.
#include "Unit1.h"
#include "Win32Dialogs.h"

#include "Translate.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    // The C runtime's split of the command line, in the ANSI code page, as velbrask-run's
    // main gets it: the program name first.
    std::vector<std::string> arguments(__argv, __argv + __argc);
    // The texts in the user's UI language, before the window is built from its table.
    UseLanguage(UserLanguage());
    Win32Dialogs dialogs;
    TForm1 form(std::move(arguments), dialogs);
    dialogs.SetOwner(form.Handle());
    form.FormCreate();
    // Start-up may have ended the program (more than one argument).
    if (!form.ApplicationEnded())
        form.Show(showCommand);
    return form.RunMessageLoop();
}
