// "名前を付けて保存..." and the large-text view's copy in the Win32 window under Wine: Ctrl+S
// in a box saves what the box shows (line breaks as CR LF, as the EDIT shows them) to the
// file the scripted dialog names; a large copy asks first and then puts the text on the
// clipboard in the code page and as Unicode.
#include "OutputCapture.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(memory));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

// The popup menu while it is up: its items read, then one chosen by the keyboard (the
// Nth from the end, by Up from none) or the menu closed (0).
struct MenuVisit {
    std::vector<std::string> Items;
    int ChooseFromEnd = 0;
};
MenuVisit* visit = nullptr;

void CALLBACK VisitMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup))
        return;
    KillTimer(nullptr, timer);
    auto* menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        visit->Items.push_back(text);
    }
    if (visit->ChooseFromEnd > 0) {
        for (int up = 0; up < visit->ChooseFromEnd; ++up)
            PostMessageA(popup, WM_KEYDOWN, VK_UP, 0);
        PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        EndMenu();
    }
}

// The window's context menu for `box`, as a right click in it asks for it.
std::vector<std::string> ContextMenu(HWND box, int chooseFromEnd = 0) {
    MenuVisit thisVisit;
    thisVisit.ChooseFromEnd = chooseFromEnd;
    visit = &thisVisit;
    SetTimer(nullptr, 0, 50, &VisitMenu);
    RECT area{};
    GetWindowRect(box, &area);
    SendMessageA(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box),
                 MAKELPARAM(area.left + 10, area.top + 10));
    visit = nullptr;
    return thisVisit.Items;
}

class Win32WindowSaveTest : public ShownWindowTest {
  protected:
    // Memo2 shows `text` from a capture that spilled to its file, in the large-text view.
    HWND ShowLarge(const std::string& text) {
        auto capture = std::make_shared<OutputCapture>(4096);
        form_->BeginLive(OutputBox::Output, capture);
        capture->Append(text.data(), text.size());
        form_->LiveUpdate(OutputBox::Output);
        capture->Finish();
        form_->EndLive(OutputBox::Output);
        HWND edit = form_->Control("Memo2");
        return FindWindowExA(GetParent(edit), nullptr, BigTextView::kClassName, nullptr);
    }
    bool SaveEnded() {
        return PumpUntil(
            *form_,
            [this] {
                return !form_->Logic().Saving() && form_->StatusText().rfind("保存中", 0) != 0;
            },
            std::chrono::seconds(60));
    }

    TemporaryFolder folder_;
};

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + " \x93\xFA\x96\x7B\n";
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\n')
            shown += '\r';
        shown += c;
    }
    return shown;
}

TEST_F(Win32WindowSaveTest, CtrlSSavesWhatEachBoxShows) {
    const std::string text = Lines(100000);
    HWND view = ShowLarge(text);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(IsWindowVisible(view));
    const std::string out = folder_ / "out.txt";
    dialogs_.FileAnswer = {out};
    SetFocus(view);
    PressKeyWith(*form_, view, 'S', Held::Control);
    ASSERT_TRUE(SaveEnded());
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_EQ(ReadWholeFile(out), WithCrLf(text));
    EXPECT_EQ(form_->StatusText(), "保存しました: " + out);

    // The input box as its EDIT holds it.
    HWND input = form_->Control("Memo1");
    SetWindowTextA(input, "\x88\xEA\r\n\r\nlast");
    const std::string in = folder_ / "in.txt";
    dialogs_.FileAnswer = {in};
    SetFocus(input);
    PressKeyWith(*form_, input, 'S', Held::Control);
    ASSERT_TRUE(SaveEnded());
    EXPECT_EQ(ReadWholeFile(in), "\x88\xEA\r\n\r\nlast");
}

TEST_F(Win32WindowSaveTest, EachBoxMenuHoldsTheEditingCommandsAndSaves) {
    const std::vector<std::string> editing = {
        "元に戻す(&U)", "", "切り取り(&T)",   "コピー(&C)", "貼り付け(&P)",
        "削除(&D)",     "", "すべて選択(&A)", "",           "名前を付けて保存..."};
    // The input box ends with its remembered texts.
    std::vector<std::string> input = editing;
    input.push_back("入力の履歴");
    EXPECT_EQ(ContextMenu(form_->Control("Memo1")), input);
    // The output boxes open a link first, and end with the raw save and the window of both
    // streams in order.
    std::vector<std::string> output = {"リンクを開く(&O)\tCtrl+Enter", ""};
    output.insert(output.end(), editing.begin(), editing.end());
    output.push_back("受信したままのバイトを保存...");
    output.push_back("出力（時刻順）");
    EXPECT_EQ(ContextMenu(form_->Control("Memo3")), output);
    ContextMenu(form_->Control("Memo3"), 1);
    ASSERT_NE(form_->TimeOrdered(), nullptr);
    EXPECT_TRUE(IsWindowVisible(form_->TimeOrdered()->Handle()));
    SendMessageA(form_->TimeOrdered()->Handle(), WM_CLOSE, 0, 0);
    HWND view = ShowLarge(Lines(100000));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ContextMenu(view), output);
    // 名前を付けて保存... from the view's menu.
    const std::string path = folder_ / "menu.txt";
    dialogs_.FileAnswer = {path};
    ContextMenu(view, 3);
    ASSERT_TRUE(SaveEnded());
    EXPECT_EQ(ReadWholeFile(path), WithCrLf(Lines(100000)));
}

// A run writes colour escapes and a CR; the output box's "受信したままのバイトを保存..."
// writes exactly the bytes its capture holds.
TEST_F(Win32WindowSaveTest, TheOutputBoxSavesTheBytesAsReceived) {
    SetWindowTextA(form_->Control("Edit1"), HELPER_WRITE_STREAMS);
    SetWindowTextA(form_->Control("Edit2"), "outhex=1b5b33316d7265641b5b306d0d0a");
    SendMessageA(form_->Control("Button7"), BM_CLICK, 0, 0);
    const std::shared_ptr<OutputCapture> capture = form_->Logic().ShownOutput().Output;
    ASSERT_TRUE(capture);
    std::string held(capture->Size(), '\0');
    capture->Read(0, held.size(), held.data());
    EXPECT_EQ(held.rfind("\x1b[31mred\x1b[0m", 0), 0u) << held;
    const std::string path = folder_ / "raw.txt";
    dialogs_.FileAnswer = {path};
    ContextMenu(form_->Control("Memo2"), 2);
    ASSERT_TRUE(SaveEnded());
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_EQ(ReadWholeFile(path), held);
}

TEST_F(Win32WindowSaveTest, ALargeCopyAsksFirst) {
    const std::string text = Lines(100000);
    HWND view = ShowLarge(text);
    ASSERT_NE(view, nullptr);
    form_->Logic().SetCopyQuestionBytes(1000);
    SetFocus(view);
    PressKeyWith(*form_, view, 'A', Held::Control);
    dialogs_.ConfirmAnswer = false;
    PressKeyWith(*form_, view, 'C', Held::Control);
    EXPECT_EQ(dialogs_.Questions.size(), 1u);
    dialogs_.ConfirmAnswer = true;
    PressKeyWith(*form_, view, 'C', Held::Control);
    EXPECT_EQ(dialogs_.Questions.size(), 2u);
    EXPECT_EQ(ClipboardText(), WithCrLf(text));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    // "line 0 日本" as Unicode.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide)), 10),
              std::wstring(L"line 0 \u65E5\u672C\r"));
    GlobalUnlock(wide);
    CloseClipboard();
}

} // namespace
