// The output boxes show what a terminal would: a real child's escape sequences hidden and
// its colours drawn (in the large-text view, whatever the output's size, since the EDIT
// draws no colours), and a progress line redrawn by CR kept as one line while
// "行を上書き表示" is on; switching the option renders the box anew.
#include "OutputText.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class Win32DecodedOutputTest : public ::testing::Test {
  protected:
    Win32DecodedOutputTest() { RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str()); }
    void SetUp() override {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
    }
    HWND Control(const std::string& name) const { return form_->Control(name); }
    void Run(const std::string& program, const std::string& parameters) {
        SetWindowTextA(Control("Edit1"), program.c_str());
        SetWindowTextA(Control("Edit2"), parameters.c_str());
        SetWindowTextA(Control("Edit6"), folder_.Path().c_str());
        SendMessageA(Control("Button7"), BM_CLICK, 0, 0);
        ASSERT_TRUE(dialogs_.Errors.empty());
    }
    // The "行を上書き表示" item of the 表示 menu, chosen as a click does.
    void SwitchOverwriteLines() {
        HMENU view = MenuNamed(form_->Handle(), "N2");
        for (int i = 0; i < GetMenuItemCount(view); ++i) {
            char text[64] = {};
            GetMenuStringA(view, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text) == "行を上書き表示") {
                SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(view, i), 0);
                return;
            }
        }
        FAIL() << "no 行を上書き表示 in the menu";
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    CurrentFolderKeeper folderKeeper_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Win32DecodedOutputTest, ColouredOutputShowsWithoutEscapesInItsColours) {
    // "\x1b[31mred\x1b[0m plain\r\n": a few bytes, drawn in the view for their colour.
    Run(HelperProgram("write_streams"), "outhex=1B5B33316D7265641B5B306D20706C61696E0D0A");
    const OutputText* text = nullptr;
    ASSERT_TRUE(PumpUntil(*form_, [&] {
        text = form_->BoxOutputText("Memo2");
        return text && text->ReadAll() == "red plain\n";
    })) << "a styled output shows in the large-text view";
    EXPECT_FALSE(IsWindowVisible(Control("Memo2")));
    std::vector<StyleRun> runs;
    text->StylesIn(0, text->Size(), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Start, 0u);
    EXPECT_EQ(runs[0].End, 3u);
    EXPECT_EQ(runs[0].Style.Foreground, TextColour::FromPalette(1));
    // Plain output keeps the EDIT.
    Run(HelperProgram("write_streams"), "outhex=706C61696E0D0A");
    EXPECT_TRUE(PumpUntil(*form_, [&] { return TextOf(Control("Memo2")) == "plain\r\n"; }));
    EXPECT_TRUE(IsWindowVisible(Control("Memo2")));
    EXPECT_EQ(form_->BoxOutputText("Memo2"), nullptr);
}

TEST_F(Win32DecodedOutputTest, ProgressUpdatesLeaveOneLineAndTheOptionRendersAnew) {
    const std::string lines = [] {
        std::string all;
        for (int k = 1; k <= 10000; ++k)
            all += "\r\nstep " + std::to_string(k);
        return all + "\r\n";
    }();
    SwitchOverwriteLines();
    ASSERT_TRUE(form_->Logic().OverwriteLines());
    Run(HelperProgram("write_progress"), "10000");
    ASSERT_TRUE(PumpUntil(*form_, [&] { return TextOf(Control("Memo2")) == "step 10000\r\n"; }))
        << TextOf(Control("Memo2")).substr(0, 200);

    // Off (Windows' habit), every lone CR is a line break; on again, one line.
    SwitchOverwriteLines();
    EXPECT_TRUE(PumpUntil(*form_, [&] { return TextOf(Control("Memo2")) == lines; }));
    SwitchOverwriteLines();
    EXPECT_TRUE(PumpUntil(*form_, [&] { return TextOf(Control("Memo2")) == "step 10000\r\n"; }));
}

} // namespace
