#pragma once
// The values of one job: six texts and six choices, and the options kept beside them
// ("カラー出力"). The window holds them in its controls; this type is how the rest of the
// program speaks of them.
#include "JobEnvironment.h"

#include <string>

// Brings any integer to the nearest of -1, 0 and 1 (the two radio items, or none).
int ClampChoice(long long value);

class JobSettings {
  public:
    std::string ExeFile;
    std::string Para;
    std::string ParaFile;
    std::string InputFile;
    std::string OutputFile;
    std::string Folder;

    bool FullPathExeFile = false;
    bool FullPathParaFile = false;
    bool FullPathInputFile = false;
    bool FullPathOutputFile = false;

    // "カラー出力": programs are asked for colour although their output is a pipe.
    bool Color = false;

    // Variables set and removed for the program, and its time limit.
    JobEnvironment Environment;

    int OutMode() const { return outMode_; }
    int InMode() const { return inMode_; }
    void SetOutMode(long long value) { outMode_ = ClampChoice(value); }
    void SetInMode(long long value) { inMode_ = ClampChoice(value); }

  private:
    int outMode_ = 0;
    int inMode_ = 0;
};
