#pragma once
// run.ini, the facts of one run: section [Run], one key a line. Values are kept on one
// line with "%" written as %25, CR and LF as %0D and %0A, and blanks at either end as
// %20 and %09, so that a command line comes back byte for byte.
#include "RunHistory.h"
#include "WriterMark.h"

#include <optional>
#include <string>

// The facts as the file's text; `running` writes State=running and the writer's mark.
std::string RunFactsText(const RunFacts& facts, bool running, const WriterMark& writer);

struct ReadFacts {
    RunFacts Facts;
    bool Running = false;
    WriterMark Writer;
};

// The facts read back from the file's text; nothing when it is not a run's facts file
// (no [Run] section, no State, no start, or values that cannot be read).
std::optional<ReadFacts> ParseRunFacts(const std::string& text);

std::string EscapeFactValue(const std::string& value);
std::string UnescapeFactValue(const std::string& value);

// The highest number among the history's run folders, damaged ones included; 0 for none.
std::uint64_t HighestRunNumber(const std::string& stateFolder);
