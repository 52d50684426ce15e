#pragma once
#include "JobSettings.h"

#include <string>

// " > " for OutMode 1, empty otherwise.
std::string OutputToken(int outMode);

// ExeFile, Para, ParaFile, InputFile, the output token and OutputFile joined by single
// blanks; nothing trimmed, quoted or skipped.
std::string ComposeCommandLine(const JobSettings& job);

// " [コマンド] " followed by ComposeCommandLine(job).
std::string ComposePreviewLine(const JobSettings& job);
