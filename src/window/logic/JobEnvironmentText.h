#pragma once
// The job's environment as the 実行環境... dialog shows it, and the dialog's texts read
// back, checked line by line.
#include "JobEnvironment.h"
#include "WindowLogicDialogs.h"

#include <string>

// The dialog's texts for `environment`: one "NAME=value" line per variable (LF between
// them), the removed names with ";" between, the limit in seconds (empty for none).
JobEnvironmentChoice ChoiceFor(const JobEnvironment& environment, bool color);

// Reads the dialog's texts into `environment`. Empty when every line can be used; else
// why the first one cannot, naming it ("3 行目: 名前に空白は使えません: MY VAR=1"), and
// `environment` is left as it was. Blank lines are passed over; lines end at LF, CR LF
// or CR.
std::string ReadChoice(const JobEnvironmentChoice& choice, JobEnvironment& environment);
