/*
 * Lays out the history window's controls in tab order and the columns of its run list, as static
 * tables built on first use and returned by reference.
 */
#include "HistoryWindowDescription.h"
#include "Translate.h"

#include "HistoryWindowLogic.h"

const char* const kHistoryWindowCaption = "実行履歴";

const std::vector<HistoryControlDescription>& HistoryWindowTable() {
    using K = HistoryControlKind;
    using L = HistoryWindowLogic;
    // KindChoice's items follow HistoryKind's order, and CompareChoice's second item is the one
    // the logic reads as standard error, because the logic casts or compares the chosen index
    // directly.
    static const std::vector<HistoryControlDescription> controls = {
        {"FilterLabel", K::Label, 8, 12, 90, 20, VT_("絞り込み:"), nullptr},
        {"FilterEdit", K::Edit, 100, 8, 300, 24, "", &L::FilterChange},
        {"KindChoice", K::Choice, 410, 8, 110, 24, VT_("全て|失敗|成功"), &L::FilterChange},
        {"RunList", K::List, 8, 40, 784, 300, "", &L::SelectionChange},
        {"RerunButton", K::Button, 8, 348, 80, 28, VT_("再実行"), &L::RerunClick},
        {"LoadButton", K::Button, 96, 348, 80, 28, VT_("読込"), &L::LoadClick},
        {"OutputButton", K::Button, 184, 348, 90, 28, VT_("標準出力"), &L::OutputClick},
        {"ErrorButton", K::Button, 282, 348, 120, 28, VT_("標準エラー出力"), &L::ErrorClick},
        {"CompareButton", K::Button, 410, 348, 70, 28, VT_("比較"), &L::CompareClick},
        {"CompareChoice", K::Choice, 488, 350, 130, 24, VT_("標準出力|標準エラー出力"), nullptr},
        {"DeleteButton", K::Button, 712, 348, 80, 28, VT_("削除"), &L::DeleteClick},
        {"MaxRunsLabel", K::Label, 8, 392, 70, 20, VT_("最大件数:"), nullptr},
        {"MaxRunsEdit", K::Edit, 80, 388, 80, 24, "", nullptr},
        {"MaxSizeLabel", K::Label, 170, 392, 128, 20, VT_("最大サイズ (MiB):"), nullptr},
        {"MaxSizeEdit", K::Edit, 300, 388, 100, 24, "", nullptr},
        {"ApplyButton", K::Button, 410, 386, 70, 28, VT_("適用"), &L::ApplyClick},
        {"CloseButton", K::Button, 712, 386, 80, 28, VT_("閉じる"), &L::CloseClick},
        {"StatusLabel", K::Label, 8, 426, 784, 20, "", nullptr},
    };
    return controls;
}

const std::vector<HistoryColumnDescription>& HistoryListColumns() {
    // In HistoryColumn's order, since CellText casts the column index to it.
    static const std::vector<HistoryColumnDescription> columns = {
        {VT_("開始"), 150}, {VT_("プログラム"), 150}, {VT_("パラメータ"), 200},
        {VT_("終了"), 100}, {VT_("時間"), 70},        {VT_("出力サイズ"), 110},
    };
    return columns;
}
