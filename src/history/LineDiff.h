#pragma once
// A line diff of two files of any size, written as a text file: two header lines naming
// the files, then hunks ("@@ -L,N +L,N @@") whose lines start with " " (in both), "-"
// (only in the left file) or "+" (only in the right file).
#include <atomic>
#include <cstdint>
#include <string>

struct LineDiffResult {
    bool Ok = false;
    std::string Error;
    std::uint64_t Added = 0, Removed = 0;
    bool Identical = false;
};

// Compares `leftFile` with `rightFile` line by line and writes the result to `resultFile`.
// Stops soon after `cancel` turns true (Ok false).
LineDiffResult WriteLineDiff(const std::string& leftFile, const std::string& rightFile,
                             const std::string& resultFile, const std::atomic<bool>& cancel);
