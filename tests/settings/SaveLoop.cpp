// helper_save_loop PATH: saves two jobs into PATH by turns, for ever, as the window's
// Save does; prints "ready" once the first pair is saved. The jobs differ in the length
// of Para, so that every byte after it differs between the two contents and a file cut
// anywhere holds neither. Exits 1 when a Save fails.
#include "JobSettings.h"
#include "SettingsFile.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    JobSettings first, second;
    first.ExeFile = second.ExeFile = "sort";
    first.Para = std::string(2000, 'a');
    second.Para = "-r";
    JobSettingsControls firstControls(first), secondControls(second);
    try {
        for (unsigned long round = 0;; ++round) {
            SaveSettings(argv[1], firstControls);
            SaveSettings(argv[1], secondControls);
            if (round == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
