#pragma once
// A file's name as a file: URL, for handing a local file to a web browser.
#include <string>

// "C:\dir\a b.html" (UTF-8) as "file:///C:/dir/a%20b.html"; "\\srv\share\x.html" as
// "file://srv/share/x.html". Every byte but letters, digits, "-._~", "/" and ":" is
// percent-encoded, so the URL is plain ASCII and one argument on a command line.
std::string FileUrlFromUtf8Path(const std::string& path);
