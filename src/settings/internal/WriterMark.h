#pragma once
// Who is writing a temporary or companion file, carried in the file's name: the writing
// process's id and its start time. A later Load or Save that finds the file can then tell
// at once whether its writer is gone (killed part-way), even after the id was given to
// another process.
#include <string>

struct WriterMark {
    unsigned long Process = 0;
    unsigned long long Start = 0; // the process's start, in the system's own units
};

// This process's mark.
WriterMark ThisWriter();

// "<process>-<start>", as it stands in file names.
std::string MarkText(const WriterMark& mark);

// Reads MarkText at `at` in `text`, moving `at` past it; false when there is none.
bool ReadMark(const std::string& text, std::size_t& at, WriterMark& mark);

// True when no process with the mark's id and start time is running.
bool IsWriterGone(const WriterMark& mark);
