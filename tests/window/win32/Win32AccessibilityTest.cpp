// Screen readers and the end of a run in the Win32 window under Wine: each field has its
// label right before it in the z-order (where the system's accessibility takes a field's
// name from), and a click on the run's notification brings the window forward.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace {

using Win32AccessibilityTest = ShownWindowTest;

TEST_F(Win32AccessibilityTest, EachFieldHasItsLabelRightBeforeItInTheZOrder) {
    int fields = 0;
    for (const ControlDescription& control : MainWindowControls()) {
        const ControlDescription* label = LabelOf(control.Name);
        if (!label)
            continue;
        SCOPED_TRACE(control.Name);
        ++fields;
        HWND before = GetWindow(Control(control.Name), GW_HWNDPREV);
        EXPECT_EQ(before, Control(label->Name));
        char className[16] = {};
        GetClassNameA(before, className, sizeof className);
        EXPECT_STREQ(className, "Static");
        EXPECT_EQ(TextOf(before), label->Text);
    }
    EXPECT_EQ(fields, 9); // six fields and three text boxes
}

TEST_F(Win32AccessibilityTest, AClickOnTheNotificationBringsTheWindowForward) {
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil(
        *form_, [&] { return !form_->WindowActive(); }, std::chrono::seconds(10)));

    form_->NotifyRunEnd("sort: 終了コード 0（12.4 秒）");
    // The balloon's click, as the shell reports it to the window.
    SendMessageA(form_->Handle(), TrayNotice::kTrayMessage, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, 1));
    EXPECT_TRUE(PumpUntil(
        *form_, [&] { return form_->WindowActive(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(form_->Notice().Shown());
    DestroyWindow(other);
}

} // namespace
