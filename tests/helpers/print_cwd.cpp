// Prints the current directory, or writes it into the file named by its argument.
#include "WriteAll.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

int main(int argc, char** argv) {
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return 1;
    int fd = STDOUT_FILENO;
    if (argc > 1) {
        // Written under another name and renamed, so a reader never sees half of it.
        std::string temporary = std::string(argv[1]) + ".part";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return 2;
        WriteAll(fd, folder, std::strlen(folder));
        ::close(fd);
        return std::rename(temporary.c_str(), argv[1]) == 0 ? 0 : 3;
    }
    WriteAll(fd, folder, std::strlen(folder));
    return 0;
}
