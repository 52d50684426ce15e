#pragma once
// 実行環境...: the job's variables to set (NAME=value lines), the names to remove, its
// time limit and "カラー出力", in one modal dialog built in code. The logic checks what
// was entered.
#include "WindowLogicDialogs.h"

#include <windows.h>

class TEnvironmentBox {
  public:
    static const char* const Caption;
    // The controls' ids, for those who answer the dialog.
    enum Control { VariablesEdit = 101, UnsetEdit = 102, TimeLimitEdit = 103, ColorCheck = 104 };

    // Shows `choice` over `owner` (may be null): true for OK with what was entered in
    // `choice`, false for キャンセル, Esc or the close box. Line breaks come back as LF.
    bool ShowModal(HWND owner, JobEnvironmentChoice& choice);
};
