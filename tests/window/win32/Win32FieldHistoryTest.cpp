// The fields' histories in the Win32 window under Wine, the user's state folder in a
// temporary %LOCALAPPDATA%: F4 and Alt+Down open a field's remembered values in a list under
// it, Down and Enter (or a click) take one and the preview follows, Esc and a lost focus
// close it and leave the field, an empty history opens nothing; a remembered input goes
// back into the input box as one undo step; Execute records the fields.
#include "FieldHistory.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string ListText(HWND list, int row) {
    std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, row, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Alt+Down as the system sends it: a system key with the Alt bit of its context set.
bool PressAltDown(TForm1& form, HWND control) {
    MSG message = {};
    message.hwnd = control;
    message.message = WM_SYSKEYDOWN;
    message.wParam = VK_DOWN;
    message.lParam = 1 | (LPARAM(1) << 29);
    const bool taken = form.PreTranslateMessage(message);
    form.ProcessEvents();
    return taken;
}

class Win32FieldHistoryTest : public ::testing::Test {
  protected:
    Win32FieldHistoryTest() { RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str()); }
    void SetUp() override {
        FieldHistory history(folder_ / "Velbrask");
        ASSERT_TRUE(history.Record({{{"Edit2", "-old"}}, "first\r\ninput\r\n"}));
        ASSERT_TRUE(history.Record({{{"Edit2", "-new"}}, "second"}));
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
    }
    HWND Control(const char* name) const { return form_->Control(name); }
    HWND List() const { return form_->FieldHistory().Handle(); }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Win32FieldHistoryTest, F4OpensUnderTheFieldAndEnterTakesTheChosenValue) {
    HWND field = Control("Edit2");
    SetWindowTextA(field, "typed");
    SetFocus(field);
    EXPECT_TRUE(PressKey(*form_, field, VK_F4));
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(IsWindowVisible(List()));
    RECT fieldArea{}, listArea{};
    GetWindowRect(field, &fieldArea);
    GetWindowRect(List(), &listArea);
    EXPECT_EQ(listArea.left, fieldArea.left);
    EXPECT_EQ(listArea.top, fieldArea.bottom);
    EXPECT_EQ(listArea.right, fieldArea.right);
    ASSERT_EQ(SendMessageA(List(), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ListText(List(), 0), "-new");
    EXPECT_EQ(ListText(List(), 1), "-old");
    EXPECT_EQ(GetFocus(), field); // the field keeps the keyboard

    PressKey(*form_, field, VK_DOWN);
    EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(PressKey(*form_, field, VK_RETURN));
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(TextOf(field), "-old");
    EXPECT_NE(form_->StatusText().find("-old"), std::string::npos) << form_->StatusText();
}

TEST_F(Win32FieldHistoryTest, EscALostFocusAndAnEmptyHistoryLeaveTheFieldUntouched) {
    HWND field = Control("Edit2");
    SetWindowTextA(field, "typed");
    SetFocus(field);
    EXPECT_TRUE(PressAltDown(*form_, field));
    ASSERT_NE(List(), nullptr);
    PressKey(*form_, field, VK_DOWN);
    EXPECT_TRUE(PressKey(*form_, field, VK_ESCAPE));
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(TextOf(field), "typed");

    PressKey(*form_, field, VK_F4);
    ASSERT_NE(List(), nullptr);
    SetFocus(Control("Edit1"));
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(TextOf(field), "typed");

    SetFocus(Control("Edit3"));
    PressKey(*form_, Control("Edit3"), VK_F4);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(TextOf(Control("Edit3")), "");
}

TEST_F(Win32FieldHistoryTest, AClickOnARowTakesIt) {
    HWND field = Control("Edit2");
    SetFocus(field);
    PressKey(*form_, field, VK_F4);
    ASSERT_NE(List(), nullptr);
    RECT row{};
    SendMessageA(List(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2));
    Pump(*form_);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(TextOf(field), "-old");
}

TEST_F(Win32FieldHistoryTest, ARememberedInputReplacesTheBoxAsOneUndoStep) {
    HWND memo = Control("Memo1");
    SetWindowTextA(memo, "typed now");
    const std::vector<std::string> items = form_->Logic().InputHistoryItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], "first (14 バイト)");
    form_->Logic().TakeInputHistory(1);
    EXPECT_EQ(TextOf(memo), "first\r\ninput\r\n");
    SendMessageA(memo, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(memo), "typed now");
}

TEST_F(Win32FieldHistoryTest, ExecuteRecordsTheFields) {
    SetWindowTextA(Control("Edit1"), HELPER_ECHO_STDIN);
    SetWindowTextA(Control("Edit2"), "-run");
    SetWindowTextA(Control("Edit6"), folder_.Path().c_str());
    form_->Logic().RunGuarded([this] { form_->Logic().Button7Click(); });
    ASSERT_FALSE(dialogs_.Messages.empty());
    EXPECT_EQ(FieldHistory(folder_ / "Velbrask").Values("Edit2"),
              (std::vector<std::string>{"-run", "-new", "-old"}));
    EXPECT_EQ(FieldHistory(folder_ / "Velbrask").Values("Edit1"),
              std::vector<std::string>{HELPER_ECHO_STDIN});
}

} // namespace
