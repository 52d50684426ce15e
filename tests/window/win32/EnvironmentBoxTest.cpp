// 実行環境... shown for real: it shows the job's texts (lines in CR LF, as the edit shows
// them), gives back what was entered on OK (lines in LF), and nothing on キャンセル.
#include "EnvironmentBox.h"
#include "DialogScript.h"

#include <gtest/gtest.h>

namespace {

// Reads a control's text into a 1024-byte buffer, so longer text comes back cut short. That is
// enough for the short values these tests set.
std::string ItemText(HWND box, int id) {
    char text[1024] = {};
    GetDlgItemTextA(box, id, text, sizeof text);
    return text;
}

TEST(EnvironmentBox, ShowsTheJobAndGivesBackWhatWasEntered) {
    // The variables are stored with LF line ends. The checks below expect the edit to show them
    // with CR LF, and expect CR LF typed into the edit to come back as LF.
    const JobEnvironmentChoice shown{"A=1\nPATH=${PATH};C:\\opt", "TEMP;TZ", "2.5", true};
    std::string variablesShown, unsetShown, limitShown;
    bool colorShown = false;
    // The step returns false while the box is not yet found, and does its work only once
    // FindShownWindow sees the caption.
    DialogScript script({
        [&] {
            const HWND box = FindShownWindow(TEnvironmentBox::Caption);
            if (box == nullptr)
                return false;
            variablesShown = ItemText(box, TEnvironmentBox::VariablesEdit);
            unsetShown = ItemText(box, TEnvironmentBox::UnsetEdit);
            limitShown = ItemText(box, TEnvironmentBox::TimeLimitEdit);
            colorShown = IsDlgButtonChecked(box, TEnvironmentBox::ColorCheck) == BST_CHECKED;
            // "B=x=1;2" holds a second "=" and a ";" inside one value. "C=" has an empty value.
            // Both must come back exactly as entered, with only the line ends changed.
            SetDlgItemTextA(box, TEnvironmentBox::VariablesEdit, "B=x=1;2\r\nC=");
            SetDlgItemTextA(box, TEnvironmentBox::UnsetEdit, "X");
            SetDlgItemTextA(box, TEnvironmentBox::TimeLimitEdit, "0.5");
            CheckDlgButton(box, TEnvironmentBox::ColorCheck, BST_UNCHECKED);
            Click(box, IDOK);
            return true;
        },
    });
    // The choice starts as a copy of what the box should show. OK overwrites every field with what
    // was entered.
    JobEnvironmentChoice choice = shown;
    EXPECT_TRUE(TEnvironmentBox().ShowModal(nullptr, choice));
    // One step done shows that the box was found and closed by the OK click, not in some other
    // way.
    EXPECT_EQ(script.StepsDone(), 1u);
    EXPECT_EQ(variablesShown, "A=1\r\nPATH=${PATH};C:\\opt");
    EXPECT_EQ(unsetShown, "TEMP;TZ");
    EXPECT_EQ(limitShown, "2.5");
    EXPECT_TRUE(colorShown);
    EXPECT_EQ(choice.Variables, "B=x=1;2\nC=");
    EXPECT_EQ(choice.Unset, "X");
    EXPECT_EQ(choice.TimeLimit, "0.5");
    EXPECT_FALSE(choice.Color);
}

TEST(EnvironmentBox, CancelGivesNothingBack) {
    DialogScript script({
        [&] {
            const HWND box = FindShownWindow(TEnvironmentBox::Caption);
            if (box == nullptr)
                return false;
            // The edit is changed before キャンセル, so Unset staying "KEPT" shows that the cancelled
            // entry is thrown away.
            SetDlgItemTextA(box, TEnvironmentBox::UnsetEdit, "changed");
            Click(box, IDCANCEL);
            return true;
        },
    });
    JobEnvironmentChoice choice{"A=1", "KEPT", "", false};
    EXPECT_FALSE(TEnvironmentBox().ShowModal(nullptr, choice));
    EXPECT_EQ(script.StepsDone(), 1u);
    EXPECT_EQ(choice.Unset, "KEPT");
}

} // namespace
