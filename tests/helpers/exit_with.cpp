// Ends with the exit code given, or (`signal N`) by signal N.
#include <csignal>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "signal") == 0) {
        std::signal(std::atoi(argv[2]), SIG_DFL);
        std::raise(std::atoi(argv[2]));
        return 99;
    }
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
