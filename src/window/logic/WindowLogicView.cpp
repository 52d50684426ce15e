// The 表示 menu's view options and the job's "カラー出力" check box. The view options are
// the user's, not the job's: each switch is stored at once in the user's view file, and a
// file that cannot be written is reported once per window, not at every switch.
#include "Translate.h"
#include "WindowLogic.h"

#include "ViewOptions.h"

void WindowLogic::N3Click() {
    const bool on = !overwriteLines_;
    SetOverwriteLines(on);
    controls_.SetMenuChecked("N3", on);
    StoreViewOptions();
}

void WindowLogic::StoreViewOptions() {
    if (WriteViewOptions(viewOptionsPath_, ViewOptions{overwriteLines_, notifyRunEnd_}) || viewStoreFailureShown_)
        return;
    viewStoreFailureShown_ = true;
    const std::string where =
        viewOptionsPath_.empty() ? VT_("(保存先のフォルダがありません)") : viewOptionsPath_;
    dialogs_.ShowMessage(Substitute(VT_("表示の設定を保存できません: %1"), {where}) + "\r\n" +
                         VT_("今回の切り替えはこのウィンドウを閉じるまで有効です"));
}

bool WindowLogic::ColorOutput() const {
    return controls_.ControlChecked(OptionControl(JobOption::Color).Name);
}

void WindowLogic::SetColorOutput(bool on) {
    controls_.SetControlChecked(OptionControl(JobOption::Color).Name, on);
}
