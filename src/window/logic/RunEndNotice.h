#pragma once
// Telling the user that a run has ended when they may not be watching: a desktop
// notification (and the taskbar entry flagged) for a long run that ends while the window is
// in the background. The decision is here; a front end only shows it.
#include <string>

struct JobResult;

// A run shorter than this ends in view: the user is still watching the window.
constexpr double kRunEndNoticeSeconds = 10.0;

// Whether the end of a run that took `seconds` is worth a notification: it took at least
// `thresholdSeconds`, the window is not the active one, and the user has not switched it off.
bool RunEndNoticeWanted(double seconds, bool windowActive, bool switchedOn,
                        double thresholdSeconds = kRunEndNoticeSeconds);

// The program's name as the user knows it: the last part of the command line's first word
// ("sort" for "/usr/bin/sort -r"), in the host's path style.
std::string ProgramShortName(const std::string& commandLine);

// "sort: 終了コード 0（12.4 秒）": the program and how the run ended, in the run panel's words.
std::string RunEndNoticeText(const std::string& program, const JobResult& result);
