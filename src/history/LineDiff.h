#pragma once
// A line diff of two files of any size, written as a unified diff: "--- LEFT" and
// "+++ RIGHT" (the files' paths), then hunks "@@ -a,b +c,d @@" with 3 lines of context,
// each line prefixed " ", "-" or "+". A last line without a line break is followed by the
// line "\ No newline at end of file". Lines compare as bytes: "a\r\n" and "a\n" differ.
//
// Neither file's text is held: each line is kept as a 64-bit hash while the edit script is
// found, and lines whose hashes match are compared byte for byte before they count as
// equal. Past a bound on the work the middle part that differs is given as removed and
// added whole: a correct script, not the shortest.
#include <atomic>
#include <cstdint>
#include <string>

struct LineDiffResult {
    bool Ok = false;
    std::string Error; // why it failed or was cancelled; empty when Ok
    std::uint64_t Added = 0, Removed = 0;
    bool Identical = false; // then the result file is empty
};

// Writes the diff of `leftFile` against `rightFile` into `resultFile` (made anew). Checks
// `cancel` often: once it is set the result file is removed and Error says so.
LineDiffResult WriteLineDiff(const std::string& leftFile, const std::string& rightFile,
                             const std::string& resultFile, const std::atomic<bool>& cancel);
