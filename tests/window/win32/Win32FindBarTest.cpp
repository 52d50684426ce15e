// The find bar in the real Win32 window: Ctrl+F in a box opens it over the box with the
// focus in the pattern, typing finds and selects the first match and shows the count, F3
// and Enter move on, Shift+F3 back, Esc closes it and gives the focus back to the box; the
// line filter shows only the matching lines, read-only, and off shows the box again. In a
// small output (the EDIT), in a large one (the view over it, the capture spilled to its
// file), and with a code page 932 pattern.
#include "OutputCapture.h"
#include "ScreenPicture.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The selection of an EDIT box, as the bytes it selects.
std::string SelectedText(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int length = GetWindowTextLengthW(edit);
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(edit, wide.data(), length + 1);
    const std::wstring part = wide.substr(start, end - start);
    std::string bytes(part.size() * 2 + 1, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, 0, part.data(), static_cast<int>(part.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

int LineOfSelection(HWND edit) {
    DWORD start = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(SendMessageA(edit, EM_LINEFROMCHAR, start, 0));
}

RECT ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

class Win32FindBarTest : public ShownWindowTest {
  protected:
    std::string Status() const { return TextOf(Control("Label10")); }

    // The output box shows `text` as a finished run's output; the capture keeps
    // `memory` bytes in memory and the rest in its file.
    std::shared_ptr<OutputCapture> ShowOutput(const std::string& text,
                                              std::size_t memory = std::size_t(64) << 20) {
        auto capture = std::make_shared<OutputCapture>(memory);
        form_->BeginLive(OutputBox::Output, capture);
        capture->Append(text.data(), text.size());
        capture->Finish();
        form_->LiveUpdate(OutputBox::Output);
        form_->EndLive(OutputBox::Output);
        Pump(*form_);
        return capture;
    }
    // Ctrl+F in `box`: the bar shows and the pattern's field has the focus.
    void OpenBar(HWND box) {
        PressKeyWith(*form_, box, 'F', Held::Control);
        ASSERT_TRUE(IsWindowVisible(Control("Edit7")));
        ASSERT_EQ(GetFocus(), Control("Edit7"));
    }
    // Typed into the pattern's field, a character at a time.
    void TypePattern(const std::string& pattern) {
        for (const char letter : pattern)
            SendMessageA(Control("Edit7"), WM_CHAR, static_cast<unsigned char>(letter), 1);
    }
    bool StatusBecomes(const std::string& text) {
        return PumpUntil(*form_, [&] { return Status() == text; });
    }
};

TEST_F(Win32FindBarTest, ASmallOutputIsFoundStepByStepAndEscGivesTheFocusBack) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    // Every tenth line holds "日本" (the letters after it tell the matches apart); the
    // other lines hold its trail-byte look-alike "\x96\x7B" after another lead byte.
    std::string text;
    for (int line = 0; line < 300; ++line) {
        text +=
            "line " + std::to_string(line) +
            (line % 10 == 3 ? " \x93\xFA\x96\x7B" + std::to_string(line) : " \x93\xFA\x93\xFA") +
            "\n";
    }
    ShowOutput(text);
    HWND box = Control("Memo2");
    const RECT whole = ScreenRect(box);
    SetFocus(box);
    OpenBar(box);
    // The bar stands along the box's top edge; the box's text starts below it.
    const RECT field = ScreenRect(Control("Edit7"));
    const RECT below = ScreenRect(box);
    EXPECT_GE(field.top, whole.top);
    EXPECT_GE(below.top, field.bottom);
    EXPECT_EQ(below.bottom, whole.bottom);
    EXPECT_EQ(form_->FocusedControl(), "Edit7");

    SetWindowTextA(Control("Edit7"), "\x93\xFA\x96\x7B");
    ASSERT_TRUE(StatusBecomes("1 / 30 \x8C\x8F")) << Status();
    EXPECT_EQ(SelectedText(box), "\x93\xFA\x96\x7B");
    EXPECT_EQ(LineOfSelection(box), 3);
    // F3 in the field and in the box, and Enter, go on; Shift+F3 goes back.
    PressKey(*form_, Control("Edit7"), VK_F3);
    EXPECT_TRUE(StatusBecomes("2 / 30 \x8C\x8F")) << Status();
    EXPECT_EQ(LineOfSelection(box), 13);
    PressKey(*form_, Control("Edit7"), VK_RETURN);
    EXPECT_TRUE(StatusBecomes("3 / 30 \x8C\x8F")) << Status();
    PressKey(*form_, box, VK_F3);
    EXPECT_TRUE(StatusBecomes("4 / 30 \x8C\x8F")) << Status();
    EXPECT_EQ(LineOfSelection(box), 33);
    PressKeyWith(*form_, Control("Edit7"), VK_F3, Held::Shift);
    EXPECT_TRUE(StatusBecomes("3 / 30 \x8C\x8F")) << Status();
    EXPECT_EQ(LineOfSelection(box), 23);

    // The filter: the 30 lines with their numbers, read-only over the box; off, the box
    // again with the caret on the line it was on.
    SendMessageA(Control("CheckBox8"), BM_CLICK, 0, 0);
    BigTextView* lines = form_->FilterView();
    ASSERT_NE(lines, nullptr);
    std::string filtered;
    for (int line = 3; line < 300; line += 10)
        filtered += std::to_string(line + 1) + ":line " + std::to_string(line) +
                    " \x93\xFA\x96\x7B" + std::to_string(line) + "\n";
    ASSERT_TRUE(PumpUntil(*form_, [&] { return lines->Text().Size() == filtered.size(); }));
    EXPECT_EQ(lines->Text().ReadAll(), filtered);
    EXPECT_TRUE(IsWindowVisible(lines->Handle()));
    EXPECT_FALSE(IsWindowVisible(box));
    SendMessageA(Control("CheckBox8"), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil(*form_, [&] { return IsWindowVisible(box) != FALSE; }));
    EXPECT_FALSE(IsWindowVisible(lines->Handle()));
    EXPECT_EQ(LineOfSelection(box), 23);

    PressKey(*form_, Control("Edit7"), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(Control("Edit7")));
    EXPECT_EQ(GetFocus(), box);
    const RECT after = ScreenRect(box);
    EXPECT_TRUE(EqualRect(&whole, &after));
    EXPECT_EQ(LineOfSelection(box), 23);
    // Esc with no bar and no job presses nothing.
    EXPECT_EQ(dialogs_.ExitQuestions, 0);
}

TEST_F(Win32FindBarTest, ALargeOutputIsFoundAndFilteredToItsMatchingLines) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    // 2 MiB in lines of 100 bytes, every twentieth holding "needle", mostly in the
    // capture's file.
    std::string text;
    std::string filtered; // the matching lines, each after its number and ":"
    std::vector<std::size_t> needles;
    for (int line = 0; line < 20000; ++line) {
        std::string row = "line " + std::to_string(line) + (line % 20 == 7 ? " needle " : " hay ");
        row.resize(99, '.');
        if (line % 20 == 7) {
            needles.push_back(text.size() + row.find("needle"));
            filtered += std::to_string(line + 1) + ":" + row + "\n";
        }
        text += row + "\n";
    }
    auto capture = ShowOutput(text, std::size_t(256) << 10);
    ASSERT_TRUE(capture->Spilled());
    HWND edit = Control("Memo2");
    BigTextView* view =
        BigTextView::Of(FindWindowExA(form_->Handle(), nullptr, BigTextView::kClassName, nullptr));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(IsWindowVisible(view->Handle()));
    form_->FocusButton("Memo2");
    OpenBar(view->Handle());
    // The view, standing where the box stands, starts below the bar too.
    EXPECT_GE(ScreenRect(view->Handle()).top, ScreenRect(Control("Edit7")).bottom);

    TypePattern("needle");
    ASSERT_TRUE(StatusBecomes("1 / 1,000 \x8C\x8F")) << Status();
    EXPECT_EQ(view->Anchor(), needles[0]);
    EXPECT_EQ(view->Cursor(), needles[0] + 6);
    for (int step = 0; step < 60; ++step)
        PressKey(*form_, Control("Edit7"), VK_F3);
    ASSERT_TRUE(StatusBecomes("61 / 1,000 \x8C\x8F")) << Status();
    EXPECT_EQ(view->Anchor(), needles[60]);
    // Scrolled into view: the top of the view is above the match, less than a screen.
    EXPECT_LE(view->TopStart(), needles[60]);
    EXPECT_GT(view->TopStart() + 30 * 100, needles[60]);
    PressKeyWith(*form_, view->Handle(), VK_F3, Held::Shift);
    EXPECT_TRUE(StatusBecomes("60 / 1,000 \x8C\x8F")) << Status();
    EXPECT_EQ(view->Anchor(), needles[59]);

    // The filter: only the matching lines with their numbers, read-only, over the box.
    SendMessageA(Control("CheckBox8"), BM_CLICK, 0, 0);
    BigTextView* lines = form_->FilterView();
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(PumpUntil(*form_, [&] {
        return IsWindowVisible(lines->Handle()) && lines->Text().Size() == filtered.size();
    })) << lines->Text().Size();
    EXPECT_EQ(lines->Text().ReadAll(), filtered);
    EXPECT_TRUE(lines->IsReadOnly());
    EXPECT_FALSE(IsWindowVisible(view->Handle()));
    EXPECT_FALSE(IsWindowVisible(edit));
    const RECT shownAt = ScreenRect(lines->Handle());
    const RECT boxAt = ScreenRect(edit);
    EXPECT_TRUE(EqualRect(&shownAt, &boxAt));
    SetFocus(lines->Handle());
    EXPECT_EQ(form_->FocusedControl(), "Memo2");
    SendMessageA(lines->Handle(), WM_CHAR, 'x', 1);
    EXPECT_EQ(lines->Text().ReadAll(), filtered);

    // Off: the box shows its whole text again, editable, the focus back in it.
    SendMessageA(Control("CheckBox8"), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil(*form_, [&] { return IsWindowVisible(view->Handle()); }));
    EXPECT_FALSE(IsWindowVisible(lines->Handle()));
    EXPECT_TRUE(view->Text().Holds(*capture));
    EXPECT_FALSE(view->IsReadOnly());

    PressKey(*form_, Control("Edit7"), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(Control("Edit7")));
    EXPECT_EQ(GetFocus(), view->Handle());
}

TEST_F(Win32FindBarTest, TheBarServesTheInputBoxAndMovesToTheBoxWhereCtrlFIsPressed) {
    HWND input = Control("Memo1");
    SetWindowTextA(input, "first abc\r\nsecond ABC abc\r\n");
    const RECT inputAt = ScreenRect(input);
    const RECT errorAt = ScreenRect(Control("Memo3"));
    SetFocus(input);
    OpenBar(input);
    EXPECT_LT(ScreenRect(Control("Edit7")).top, ScreenRect(input).top);
    TypePattern("abc");
    ASSERT_TRUE(StatusBecomes("1 / 3 \x8C\x8F")) << Status();
    EXPECT_EQ(SelectedText(input), "abc");
    // A second Ctrl+F in the bar selects the pattern, to type over.
    SendMessageA(Control("Edit7"), EM_SETSEL, 1, 1);
    PressKeyWith(*form_, Control("Edit7"), 'F', Held::Control);
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(Control("Edit7"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);

    // Ctrl+F in the error box: the bar moves there, the input box gets its place back.
    PressKeyWith(*form_, Control("Memo3"), 'F', Held::Control);
    EXPECT_EQ(GetFocus(), Control("Edit7"));
    const RECT inputAfter = ScreenRect(input);
    EXPECT_TRUE(EqualRect(&inputAt, &inputAfter));
    EXPECT_GE(ScreenRect(Control("Edit7")).top, errorAt.top);
    EXPECT_GE(ScreenRect(Control("Memo3")).top, ScreenRect(Control("Edit7")).bottom);

    PressKey(*form_, Control("Edit7"), VK_ESCAPE);
    EXPECT_EQ(GetFocus(), Control("Memo3"));
    const RECT errorAfter = ScreenRect(Control("Memo3"));
    EXPECT_TRUE(EqualRect(&errorAt, &errorAfter));
}

// What the running job's window does, step by step, from a timer that the job's message
// loop dispatches.
struct LiveSteps {
    std::function<void()> Step;
};
LiveSteps* liveSteps = nullptr;

// A step pumps messages itself: the timer met in there waits for the next turn.
void CALLBACK RunLiveStep(HWND, UINT, UINT_PTR, DWORD) {
    static bool stepping = false;
    if (!liveSteps || stepping)
        return;
    stepping = true;
    liveSteps->Step();
    stepping = false;
}

TEST_F(Win32FindBarTest, WhileAJobRunsItsNewOutputIsSearchedAsItArrives) {
    CurrentFolderKeeper folderKeeper;
    TemporaryFolder folder;
    const std::string go = folder / "go";
    // "a needle", "b needle"; once the file "go" exists, "c needle", "d needle".
    SetWindowTextA(Control("Edit1"), HelperProgram("write_streams").c_str());
    SetWindowTextA(Control("Edit2"), ("outhex=61206E6565646C650A62206E6565646C650A wait=" + go +
                                      " outhex=63206E6565646C650A64206E6565646C650A")
                                         .c_str());
    SetWindowTextA(Control("Edit6"), folder.Path().c_str());
    HWND box = Control("Memo2");
    int step = 0;
    bool closedWhileRunning = false;
    LiveSteps steps{[&] {
        const bool running = IsWindowEnabled(Control("Button11")) != FALSE;
        if (step == 0 && TextOf(box).find("b needle") != std::string::npos) {
            step = 1;
            SetFocus(box);
            PressKeyWith(*form_, box, 'F', Held::Control);
            TypePattern("needle");
        } else if (step == 1 && Status() == "1 / 2 \x8C\x8F") {
            // Esc in the bar closes it and leaves the job running; Ctrl+F finds again.
            step = 2;
            PressKey(*form_, Control("Edit7"), VK_ESCAPE);
            closedWhileRunning = !IsWindowVisible(Control("Edit7")) && running &&
                                 IsWindowEnabled(Control("Button11"));
            PressKeyWith(*form_, box, 'F', Held::Control);
        } else if (step == 2 && Status() == "1 / 2 \x8C\x8F") {
            step = 3;
            PressKey(*form_, Control("Edit7"), VK_F3);
        } else if (step == 3 && Status() == "2 / 2 \x8C\x8F" && running) {
            step = 4;
            WriteBytes(go, "");
        }
    }};
    liveSteps = &steps;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &RunLiveStep);
    PressKey(*form_, Control("Button7"), VK_RETURN);
    KillTimer(nullptr, timer);
    liveSteps = nullptr;

    EXPECT_EQ(step, 4);
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_EQ(TextOf(box), "a needle\r\nb needle\r\nc needle\r\nd needle\r\n");
    // The output that came later is counted; the match chosen stays the current one.
    EXPECT_TRUE(StatusBecomes("2 / 4 \x8C\x8F")) << Status();
    EXPECT_EQ(SelectedText(box), "needle");
    EXPECT_EQ(LineOfSelection(box), 1);
}

// The pixels of `control` drawn in the bar's red (text), as the screen shows them.
int RedPixels(HWND control) {
    const RECT area = ScreenRect(control);
    const std::vector<char> pixels = ScreenPixels(area);
    int red = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        red += static_cast<unsigned char>(pixels[i + 2]) > 0x90 &&
               static_cast<unsigned char>(pixels[i + 1]) < 0x50 &&
               static_cast<unsigned char>(pixels[i]) < 0x50;
    }
    return red;
}

TEST_F(Win32FindBarTest, APatternThatCannotBeSearchedSaysSoInRed) {
    ShowOutput("one (two) three\n");
    OpenBar(Control("Memo2"));
    SendMessageA(Control("CheckBox7"), BM_CLICK, 0, 0);
    TypePattern("(tw");
    ASSERT_TRUE(PumpUntil(*form_, [&] { return form_->FindBarControls().StatusIsError(); }));
    EXPECT_FALSE(Status().empty());
    EXPECT_TRUE(PumpUntil(*form_, [&] { return RedPixels(Control("Label10")) > 10; }));
    // "(two)", a pattern that can be searched, shows its count in the usual colour.
    TypePattern("o)");
    EXPECT_TRUE(StatusBecomes("1 / 1 \x8C\x8F")) << Status();
    EXPECT_TRUE(PumpUntil(*form_, [&] { return RedPixels(Control("Label10")) == 0; }));
    EXPECT_EQ(SelectedText(Control("Memo2")), "two");
}

TEST_F(Win32FindBarTest, ATextSetWholeIsSearchedAgain) {
    // A new run's output in the output box, and a text put into the input box.
    ShowOutput("x needle\n");
    OpenBar(Control("Memo2"));
    TypePattern("needle");
    ASSERT_TRUE(StatusBecomes("1 / 1 \x8C\x8F")) << Status();
    ShowOutput("needle\nneedle\n\x93\xFA needle\n");
    EXPECT_TRUE(StatusBecomes("3 \x8C\x8F")) << Status();
    PressKey(*form_, Control("Edit7"), VK_F3);
    EXPECT_TRUE(StatusBecomes("1 / 3 \x8C\x8F")) << Status();
    EXPECT_EQ(SelectedText(Control("Memo2")), "needle");

    OpenBar(Control("Memo1"));
    EXPECT_TRUE(StatusBecomes("\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1"))
        << Status(); // 見つかりません
    SetWindowTextA(Control("Memo1"), "\x93\xFA\x96\x7B needle");
    EXPECT_TRUE(StatusBecomes("1 \x8C\x8F")) << Status();
    PressKey(*form_, Control("Edit7"), VK_F3);
    EXPECT_TRUE(StatusBecomes("1 / 1 \x8C\x8F")) << Status();
    EXPECT_EQ(SelectedText(Control("Memo1")), "needle");
}

} // namespace
