// The keys the Win32 main window handles itself: Tab walks the described order (the
// text boxes let it go, a radio group is entered at its selected item), Enter presses
// only push buttons, Esc presses nothing while no job runs, and the menu's items.
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class Win32WindowKeysTest : public ShownWindowTest {
  protected:
    std::string NameOf(HWND control) const {
        for (const char* name : {"Edit1",     "Edit2",     "Edit3",     "Edit4",     "Edit5",
                                 "Edit6",     "Button1",   "Button2",   "Button3",   "Button4",
                                 "Button5",   "Button6",   "Button7",   "Button8",   "Button9",
                                 "Button10",  "Button11",  "CheckBox1", "CheckBox3", "CheckBox4",
                                 "CheckBox5", "CheckBox9", "Memo1",     "Memo2",     "Memo3"}) {
            if (Control(name) == control)
                return name;
        }
        for (const char* group : {"RadioGroup1", "RadioGroup2"}) {
            for (int item = 0; item < 2; ++item) {
                if (form_->RadioItem(group, item) == control)
                    return std::string(group) + "." + std::to_string(item);
            }
        }
        return "?";
    }
};

TEST_F(Win32WindowKeysTest, TabWalksTheDescribedOrder) {
    // 停止 is disabled while no job runs, so Tab passes it by.
    const std::vector<std::string> order = {
        "Edit1",         "Edit2",   "Edit3",   "Button1", "Button3",   "CheckBox1", "CheckBox3",
        "Edit4",         "Edit5",   "Button4", "Button5", "CheckBox4", "CheckBox5", "Edit6",
        "Button6",       "Memo1",   "Memo2",   "Memo3",   "CheckBox9", "Button9",   "RadioGroup2.0",
        "RadioGroup1.0", "Button2", "Button8", "Button7", "Button10",  "Edit1"};
    SetFocus(Control("Edit1"));
    std::vector<std::string> walked = {NameOf(GetFocus())};
    for (std::size_t step = 1; step < order.size(); ++step) {
        PressKey(*form_, GetFocus(), VK_TAB);
        walked.push_back(NameOf(GetFocus()));
    }
    EXPECT_EQ(walked, order);
}

TEST_F(Win32WindowKeysTest, TabEntersARadioGroupAtItsSelectedItem) {
    form_->SetInteger(SettingKey::OutMode, 1);
    SetFocus(form_->RadioItem("RadioGroup2", 0));
    PressKey(*form_, GetFocus(), VK_TAB);
    EXPECT_EQ(NameOf(GetFocus()), "RadioGroup1.1");
}

TEST_F(Win32WindowKeysTest, EnterPressesOnlyPushButtonsAndEscNothingWhileIdle) {
    form_->SetStatusText("marker");
    // A check box is not pressed by Enter; Enter on 終了 asks to close.
    PressKey(*form_, Control("CheckBox1"), VK_RETURN);
    EXPECT_FALSE(form_->GetFlag(SettingKey::FullPathExeFile));
    // Esc with no job running neither stops nor closes anything.
    PressKey(*form_, Control("Edit1"), VK_ESCAPE);
    EXPECT_EQ(dialogs_.ExitQuestions, 0);
    dialogs_.ExitAnswer = false;
    EXPECT_TRUE(PressKey(*form_, Control("Button10"), VK_RETURN));
    EXPECT_EQ(dialogs_.ExitQuestions, 1);
    EXPECT_TRUE(IsWindow(form_->Handle()));
    EXPECT_EQ(form_->StatusText(), "marker");
}

TEST_F(Win32WindowKeysTest, TheMenuAndTheStatusBarReachTheirHandlers) {
    // ヘルプ comes last.
    HMENU help = MenuNamed(form_->Handle(), "N1");
    ASSERT_NE(help, nullptr);
    const int last = GetMenuItemCount(GetMenu(form_->Handle())) - 1;
    char text[64] = {};
    GetMenuStringA(GetMenu(form_->Handle()), static_cast<UINT>(last), text, sizeof text,
                   MF_BYPOSITION);
    EXPECT_STREQ(text, "ヘルプ(&H)");
    GetMenuStringA(help, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Velbraskヘルプ(&H)");
    GetMenuStringA(help, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About");

    SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(help, 0), 0);
    EXPECT_EQ(dialogs_.HelpFiles.size(), 1u);
    SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(help, 1), 0);
    EXPECT_EQ(dialogs_.AboutShown, 1);

    NMHDR click = {Control("StatusBar1"), 0, static_cast<UINT>(NM_DBLCLK)};
    SendMessageA(form_->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
    EXPECT_EQ(dialogs_.Messages[0].rfind(" [コマンド] ", 0), 0u);
}

} // namespace
