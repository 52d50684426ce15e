#pragma once
// What the list of the window "実行履歴" shows of a run, and which runs its filter keeps.
#include "RunHistory.h"

#include <string>

// Which runs the filter keeps: all, those that failed (did not exit with 0: a non-zero
// exit, a signal, stopped, not started, cut short), those that exited with 0.
enum class HistoryKind { All, Failed, Succeeded };

// The list's cells, by column (HistoryListColumns()).
enum class HistoryColumn { Start, Program, Parameters, Ending, Duration, Sizes };
std::string HistoryCellText(const HistoryEntry& entry, HistoryColumn column);

// "終了コード N", "シグナル N", "停止", "起動失敗", "中断" or "実行中".
std::string EndingText(const RunFacts& facts);
// The program and its parameters as they stand in a command line: the first word (in
// double quotes when it starts with one) and the rest.
void SplitProgram(const std::string& commandLine, std::string& program, std::string& parameters);

// Whether the filter keeps `entry`: `text` within its command line (ASCII letters
// matched in either case) and of `kind`.
bool HistoryFilterKeeps(const HistoryEntry& entry, const std::string& text, HistoryKind kind);
