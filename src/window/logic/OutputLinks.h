#pragma once
// Places in a line of program output that name a file and a line in it, as compilers,
// linters and interpreters print them:
//   path:line            path:line:column
//   path(line)           path(line,column)
//   File "path", line N
// and the names in the job's input and output file fields, wherever they stand alone.
//
// Finding them is a matter of the text only (this file); whether the path names an
// existing file is LinkTargets' to say. Which paths are read:
// - Unquoted forms: the path is the run of characters before ":line" or "(line" back to
//   a blank or one of " ' < > | ( ) [ ] { } `. A path with blanks is read in two cases:
//   between double quotes ("my file.c":3) and, when it is absolute, from the start of the
//   line ("/home/me/My Project/a.c:3: error", "C:\Program Files\x\a.cpp(12): error");
//   the longer reading is offered first.
// - The quoted form File "path", line N takes everything between its quotes.
// - A path that reads as a URL ("http://x:80") or a time ("12:30", "12:30:45.5") is no
//   candidate.
// - In the Windows style a code page 932 character is one character: its trail byte is
//   never a separator or a delimiter.
#include "PathRules.h"

#include <cstddef>
#include <string>
#include <vector>

struct LinkCandidate {
    std::size_t Begin = 0; // the bytes of the line that show the link
    std::size_t End = 0;
    std::string Path; // as written, without quotes
    long Line = 0;    // 0: no line (a field's name)
    long Column = 0;  // 0: no column
};

// The candidates of `line` in order of preference: the forms from left to right (for
// one place the longer reading first), then the field names. Candidates may overlap;
// the first one that names a file wins its bytes.
std::vector<LinkCandidate> FindLinkCandidates(const std::string& line, PathStyle style,
                                              const std::vector<std::string>& fieldNames = {});

// Whether `path` is absolute in `style`: "/..." (POSIX); "X:\", "X:/" or "\\server"
// (Windows).
bool IsAbsolutePath(const std::string& path, PathStyle style);

// The file names in the input file field (several, separated by blanks, or by "+" for
// inMode 1, each possibly in double quotes) and in the output file field, unquoted.
std::vector<std::string> FieldFileNames(const std::string& inputField, int inMode,
                                        const std::string& outputField);
