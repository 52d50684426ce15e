// helper_hold_desktop.exe SECONDS: keeps the desktop of its Wine session open for that
// long. Wine closes a desktop about a second after the last program using it has gone,
// and a program that starts just then gets a desktop that refuses its windows; the
// display wrapper (cmake/wine-run-display.in) keeps one of these running while test
// programs come and go.
#include <cstdlib>
#include <windows.h>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    // A message-only window makes this program a user of the desktop without showing
    // anything or taking the activation from the windows under test.
    CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
