// Links to files in the output boxes, in both of a box's ways of showing its text (its
// EDIT for a small output, the large-text view above that): Ctrl+click, the box menu's
// "リンクを開く" and Ctrl+Enter at the caret open the file in the editor at its line (a
// stand-in that logs its arguments); a name of a file that is not there opens nothing.
#include "OutputCapture.h"
#include "TestFiles.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Relative to the job's folder: a file, a code page 932 name whose second byte is 0x5C
// ("ソ.txt"), and a file that is not there.
const std::string kFileLine = "src\\a.cpp:3: error";
const std::string kCp932Line = "\x83\x5C.txt:5: warning";
const std::string kMissingLine = "src\\missing.cpp:4: error";
const std::string kText = kFileLine + "\n" + kCp932Line + "\n" + kMissingLine + "\n";
constexpr std::size_t kFileAt = 0;
const std::size_t kCp932At = kFileLine.size() + 1;
const std::size_t kMissingAt = kCp932At + kCp932Line.size() + 1;

const std::string kNoFile = "(no file)";

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), {}) : kNoFile;
}

// The box's context menu, asked for at a point on the screen: whether "リンクを開く" was
// offered enabled, choosing it when it was.
struct MenuVisit {
    bool Offered = false;
    bool Enabled = false;
};
MenuVisit* visit = nullptr;

void CALLBACK VisitMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !visit)
        return;
    KillTimer(nullptr, timer);
    auto* menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    char text[128] = {};
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    visit->Offered = std::string(text).rfind("リンクを開く", 0) == 0;
    visit->Enabled = visit->Offered && !(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    if (visit->Enabled) {
        PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        EndMenu();
    }
}

class Win32OutputLinksTest : public ShownWindowTest {
  public:
    // The three ways of opening the link on the line at `offset`; `link`: whether there is one.
    void CtrlClick(HWND window, std::size_t offset, bool link);
    void ChooseFromMenu(HWND window, std::size_t offset, bool link);
    void CtrlEnter(HWND window, std::size_t offset, bool link);

  protected:
    void SetUp() override {
        ShownWindowTest::SetUp();
        CreateDirectoryA((folder_ / "src").c_str(), nullptr);
        WriteWholeFile(folder_ / "src\\a.cpp", "the file\n");
        WriteWholeFile(folder_ / "\x83\x5C.txt", "the CP932 file\n");
        RestoreEnvironment("FAKE_EDITOR_LOG", log_.c_str());
        RestoreEnvironment("VELBRASK_EDITOR",
                           (std::string(HELPER_FAKE_EDITOR) + " {file} {line}").c_str());
        form_->SetText(SettingKey::Folder, folder_.Path());
    }

    // Memo2 shows the lines, in its EDIT or, followed by enough lines to pass the EDIT's
    // limit, in the large view; the window that shows them.
    HWND ShowLines(bool large) {
        std::string text = kText;
        while (large && text.size() <= LiveOutputBox::kLargeOutput)
            text += "padding line, no link in it\n";
        auto capture = std::make_shared<OutputCapture>(4096);
        form_->BeginLive(OutputBox::Output, capture);
        capture->Append(text.data(), text.size());
        form_->LiveUpdate(OutputBox::Output);
        capture->Finish();
        form_->EndLive(OutputBox::Output);
        HWND edit = Control("Memo2");
        if (BigTextView* view = BigTextView::Of(
                FindWindowExA(GetParent(edit), nullptr, BigTextView::kClassName, nullptr));
            view && large)
            view->ShowPiece(0);
        HWND view = FindWindowExA(GetParent(edit), nullptr, BigTextView::kClassName, nullptr);
        HWND shown = large ? view : edit;
        EXPECT_TRUE(shown && IsWindowVisible(shown)) << (large ? "view" : "EDIT");
        return shown;
    }

    // A point in `window`'s client area on the first character of the line at `offset`
    // (in the EDIT, the caret placed there).
    static POINT LineStartPoint(HWND window, std::size_t offset) {
        if (BigTextView* view = BigTextView::Of(window)) {
            for (int y = 0; y < 200; ++y) {
                if (view->ByteAtPoint(POINT{4, y}) == offset)
                    return POINT{4, y + 3};
            }
            ADD_FAILURE() << "no row of the view starts at " << offset;
            return POINT{};
        }
        const int line = offset == kFileAt ? 0 : offset == kCp932At ? 1 : 2;
        const LRESULT index = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        // The caret there, the line scrolled into the box's few lines.
        SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(index), index);
        SendMessageA(window, EM_SCROLLCARET, 0, 0);
        const auto place =
            static_cast<DWORD>(SendMessageA(window, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
        return POINT{static_cast<short>(LOWORD(place)) + 2, static_cast<short>(HIWORD(place)) + 3};
    }

    void CtrlClickAt(HWND window, std::size_t offset) {
        const POINT at = LineStartPoint(window, offset);
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(at.x, at.y));
        PostMessageA(window, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(at.x, at.y));
        Pump(*form_);
    }
    void MenuAt(HWND window, std::size_t offset, bool linkExpected) {
        POINT at = LineStartPoint(window, offset);
        ClientToScreen(window, &at);
        MenuVisit thisVisit;
        visit = &thisVisit;
        SetTimer(nullptr, 0, 50, &VisitMenu);
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                     MAKELPARAM(at.x, at.y));
        visit = nullptr;
        EXPECT_TRUE(thisVisit.Offered);
        EXPECT_EQ(thisVisit.Enabled, linkExpected);
        Pump(*form_);
    }
    void CtrlEnterAt(HWND window, std::size_t offset) {
        SetFocus(window);
        if (BigTextView* view = BigTextView::Of(window))
            view->SelectRange(offset, 0);
        else
            LineStartPoint(window, offset);
        PressKeyWith(*form_, window, VK_RETURN, Held::Control);
    }

    // The editor's log once it appears: its name, the file's text and the line.
    // The log is read once it can be (Wine may show its name a moment before it opens)
    // and removed, for the next editor's.
    std::vector<std::string> EditorOpened() {
        std::string text;
        EXPECT_TRUE(PumpUntil(
            *form_,
            [&] {
                text = FileText(log_);
                return !text.empty() && text != kNoFile;
            },
            std::chrono::seconds(30)))
            << "no editor started";
        EXPECT_TRUE(PumpUntil(*form_, [this] {
            return std::remove(log_.c_str()) == 0 ||
                   GetFileAttributesA(log_.c_str()) == INVALID_FILE_ATTRIBUTES;
        }));
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (lines.size() > 1)
            lines[1] = FileText(lines[1]);
        return lines;
    }

    CurrentFolderKeeper folderKeeper_;
    EnvironmentKeeper logVariable_{"FAKE_EDITOR_LOG"};
    EnvironmentKeeper chosen_{"VELBRASK_EDITOR"};
    TemporaryFolder folder_;
    TemporaryFolder logFolder_;
    const std::string log_ = logFolder_ / "log";
};

void Win32OutputLinksTest::CtrlClick(HWND window, std::size_t offset, bool) {
    CtrlClickAt(window, offset);
}
void Win32OutputLinksTest::ChooseFromMenu(HWND window, std::size_t offset, bool link) {
    MenuAt(window, offset, link);
}
void Win32OutputLinksTest::CtrlEnter(HWND window, std::size_t offset, bool) {
    CtrlEnterAt(window, offset);
}

TEST_F(Win32OutputLinksTest, EachWayOpensTheFileAtItsLineInBothViews) {
    struct Way {
        const char* what;
        void (Win32OutputLinksTest::*open)(HWND, std::size_t, bool);
    };
    const Way ways[] = {
        {"Ctrl+click", &Win32OutputLinksTest::CtrlClick},
        {"the menu", &Win32OutputLinksTest::ChooseFromMenu},
        {"Ctrl+Enter", &Win32OutputLinksTest::CtrlEnter},
    };
    for (const bool large : {false, true}) {
        HWND window = ShowLines(large);
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.what) + (large ? " in the view" : " in the EDIT"));
            // The missing file opens nothing: the first editor to start is the next one's.
            (this->*way.open)(window, kMissingAt, false);
            (this->*way.open)(window, kFileAt, true);
            EXPECT_EQ(EditorOpened(),
                      (std::vector<std::string>{"helper_fake_editor", "the file\n", "3"}));
            (this->*way.open)(window, kCp932At, true);
            EXPECT_EQ(EditorOpened(),
                      (std::vector<std::string>{"helper_fake_editor", "the CP932 file\n", "5"}));
        }
    }
}

TEST_F(Win32OutputLinksTest, OutputLineCountsLineBreaksAsLfInBothViews) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "view" : "EDIT");
        ShowLines(large);
        for (const std::size_t offset : {kFileAt + 3, kCp932At, kMissingAt + 5}) {
            std::string line;
            std::size_t lineStart = 0;
            ASSERT_TRUE(form_->OutputLine(OutputBox::Output, offset, line, lineStart));
            const std::size_t expected = offset >= kMissingAt ? kMissingAt
                                         : offset >= kCp932At ? kCp932At
                                                              : kFileAt;
            EXPECT_EQ(lineStart, expected);
            EXPECT_EQ(line, kText.substr(expected, kText.find('\n', expected) - expected));
        }
    }
}

} // namespace
