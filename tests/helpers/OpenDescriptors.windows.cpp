// The C runtime descriptors a helper holds: those its parent handed over at the start.
#include "OpenDescriptors.h"
#include "WriteAll.h"

#include <io.h>
#include <string>

void ListDescriptors() {
    std::string text;
    for (int fd = 0; fd < 2048; ++fd) {
        if (_get_osfhandle(fd) != -1)
            text += (text.empty() ? "" : " ") + std::to_string(fd);
    }
    WriteAll(1, text.data(), text.size());
}
