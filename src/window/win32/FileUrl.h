#pragma once
// A file's name as a file: URL, for handing a local file to a web browser.
#include <string>

// "C:\dir\a b.html" as "file:///C:/dir/a%20b.html"; "\\srv\share\x.html" as
// "file://srv/share/x.html". The name is in the ANSI code page and the URL stays in it:
// characters beyond ASCII are kept as they are (the browser gets them as characters,
// where percent-escapes would be read as UTF-8 bytes), a double-byte character whole,
// so its trail byte is never taken for a backslash. Of ASCII, all but letters, digits,
// "-._~", "/" and ":" is percent-encoded, so the URL is one argument on a command line.
std::string FileUrlFromPath(const std::string& path);
