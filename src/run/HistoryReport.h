#pragma once
// --history: the history of runs as text, one run a line, or as one JSON array.
#include "RunHistory.h"

#include <string>

// "NUMBER<TAB>START<TAB>ENDING<TAB>SECONDS<TAB>COMMAND LINE" for each run, newest first.
// ENDING is "exit N", "signal N", "stopped", "start failed", "中断" or "running".
std::string HistoryLines(const HistoryListing& listing);

// One JSON array, newest first; see the usage text for the fields.
std::string HistoryJson(const HistoryListing& listing);

// `text` as a JSON string, quotes included: the system's text converted to UTF-8 (see
// SystemTextToUtf8), quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text);

// The system's text as UTF-8: on Linux bytes that are not UTF-8 each become U+FFFD; on
// Windows the ANSI code page's text (932 on a Japanese Windows) converted.
std::string SystemTextToUtf8(const std::string& text);
