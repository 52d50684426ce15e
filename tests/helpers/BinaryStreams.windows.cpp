// Windows helpers pass bytes through unchanged: the C runtime's standard streams would
// otherwise turn LF into CR LF and take 0x1A for the end of the input.
#include <fcntl.h>
#include <io.h>

namespace {

struct BinaryStandardStreams {
    BinaryStandardStreams() {
        _setmode(0, _O_BINARY);
        _setmode(1, _O_BINARY);
        _setmode(2, _O_BINARY);
    }
} binaryStandardStreams;

} // namespace
