// The window's boxes and file dialogs, shown for real and answered by the test.
#include "Win32Dialogs.h"
#include "CentredMessageBox.h"
#include "DialogScript.h"

#include "Startup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Only an exact match of one whole control text counts; a text that merely contains `text` does
// not.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Whether the box shows an icon: a picture control with an image in it.
BOOL CALLBACK FindIcon(HWND control, LPARAM found) {
    // SS_ICON is a value inside the type bits, not a flag, so the style is masked with SS_TYPEMASK
    // and compared for equality. A hidden picture, or one whose STM_GETICON gives no icon, does
    // not count.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(control) &&
        SendMessageA(control, STM_GETICON, 0, 0) != 0)
        *reinterpret_cast<bool*>(found) = true;
    // Returning TRUE keeps the enumeration going over every child. `found` is only ever set to
    // true, never reset, so one icon anywhere is enough.
    return TRUE;
}

bool ShowsIcon(HWND box) {
    bool found = false;
    // `found` starts false, so a box with no children reports no icon.
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK CountButtons(HWND control, LPARAM count) {
    char windowClass[32] = {};
    GetClassNameA(control, windowClass, sizeof windowClass);
    // Class names are compared without case, so "BUTTON" counts as well. Hidden buttons are left
    // out of the count.
    if (lstrcmpiA(windowClass, "Button") == 0 && IsWindowVisible(control))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ButtonCount(HWND box) {
    int count = 0;
    EnumChildWindows(box, CountButtons, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The distance between the box's centre and its screen's centre, in pixels, per axis.
POINT OffCentre(HWND box) {
    RECT rect{};
    GetWindowRect(box, &rect);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A box that lies on no monitor is measured against the primary one.
    GetMonitorInfoA(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& screen = info.rcMonitor;
    // Sums of the edges are compared instead of halving each rectangle first. For example, a box
    // from 100 to 300 (sum 400) on a screen from 0 to 600 (sum 600) gives |400 − 600| / 2 = 100
    // pixels. The final division truncates, which is why the tests allow up to 1.
    return POINT{std::abs((rect.left + rect.right) - (screen.left + screen.right)) / 2,
                 std::abs((rect.top + rect.bottom) - (screen.top + screen.bottom)) / 2};
}

// What one shown box looked like, taken while it was up.
struct SeenBox {
    bool shown = false;
    std::vector<std::string> texts;
    bool icon = false;
    int buttons = 0;
    POINT offCentre{};
};

// The step holds `seen` and `box` by reference and `title` by copy, so the caller's variables must
// outlive the script. It gives false while no window with the title is shown, and true once the
// look has been recorded.
DialogScript::Step Look(const std::string& title, SeenBox& seen, HWND& box) {
    return [&seen, &box, title] {
        // `box` is written before the null check, so a later step of the same script reads the
        // window found here.
        box = FindShownWindow(title);
        if (box == nullptr)
            return false;
        seen.shown = true;
        seen.texts = ControlTexts(box);
        seen.icon = ShowsIcon(box);
        seen.buttons = ButtonCount(box);
        seen.offCentre = OffCentre(box);
        return true;
    };
}

// --- Message boxes ---

TEST(MessageBoxes, PlainBoxShowsTheTextWithOneOkAndNoIconCentredUnderTheTitle) {
    Win32Dialogs dialogs;
    SeenBox seen;
    HWND box = nullptr;
    // The script is built before ShowMessage is called, so its two steps (record the box, then
    // press Enter) are in place while the box is up.
    DialogScript script({Look(ApplicationTitle(ProgramFilePath()), seen, box), [] {
                             PressKey(VK_RETURN);
                             return true;
                         }});
    dialogs.ShowMessage("終了しました");
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(Contains(seen.texts, "終了しました"));
    EXPECT_TRUE(Contains(seen.texts, "OK"));
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(seen.icon);
    // A tolerance of 1 pixel covers the truncation in OffCentre when the two widths differ by an
    // odd amount.
    EXPECT_LE(seen.offCentre.x, 1);
    EXPECT_LE(seen.offCentre.y, 1);
}

TEST(MessageBoxes, ErrorDisplayShowsTheErrorIconUnderTheTitle) {
    Win32Dialogs dialogs;
    SeenBox seen;
    HWND box = nullptr;
    DialogScript script({Look(ApplicationTitle(ProgramFilePath()), seen, box), [] {
                             PressKey(VK_RETURN);
                             return true;
                         }});
    // Same script as the plain box; only the error icon tells the two kinds apart.
    dialogs.ShowError("C:\\x.ini に書き込めません.");
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(Contains(seen.texts, "C:\\x.ini に書き込めません."));
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.icon);
}

TEST(MessageBoxes, CentredEvenWhenItsOwnerLiesElsewhere) {
    // The owner sits in the screen's top-left corner, so a box placed over it would fail the
    // centring checks below.
    const HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    Win32Dialogs dialogs;
    dialogs.SetOwner(owner);
    SeenBox seen;
    HWND box = nullptr;
    DialogScript script({Look(ApplicationTitle(ProgramFilePath()), seen, box), [] {
                             PressKey(VK_RETURN);
                             return true;
                         }});
    dialogs.ShowMessage("中央");
    // The owner is destroyed before the assertions, so a failing ASSERT cannot leave it behind.
    DestroyWindow(owner);
    ASSERT_TRUE(seen.shown);
    EXPECT_LE(seen.offCentre.x, 1);
    EXPECT_LE(seen.offCentre.y, 1);
}

// Folds the widest Static child into `widest`, which must start at 0 and only grows.
BOOL CALLBACK WidestText(HWND control, LPARAM widest) {
    char windowClass[32] = {};
    GetClassNameA(control, windowClass, sizeof windowClass);
    RECT rect{};
    if (lstrcmpiA(windowClass, "Static") == 0 && GetWindowRect(control, &rect))
        *reinterpret_cast<LONG*>(widest) =
            std::max(*reinterpret_cast<LONG*>(widest), rect.right - rect.left);
    return TRUE;
}

TEST(MessageBoxes, LongTextWrappedAtHalfTheScreensWidth) {
    // A command preview of many input names, and one long word of Japanese text.
    std::string words;
    // Sixty names of about a dozen characters each, separated by spaces, make one line of several
    // hundred characters with places to break.
    for (int i = 0; i < 60; ++i)
        words += "input" + std::to_string(i) + ".txt ";
    std::string japanese;
    // 150 characters with no space at all, so any wrapping has to break inside the word.
    for (int i = 0; i < 150; ++i)
        japanese += "実";
    for (const std::string& text : {words, japanese}) {
        Win32Dialogs dialogs;
        LONG widest = 0;
        LONG halfScreen = 0;
        std::vector<std::string> shownTexts;
        DialogScript script({[&] {
            const HWND box = FindShownWindow(ApplicationTitle(ProgramFilePath()));
            if (box == nullptr)
                return false;
            EnumChildWindows(box, WidestText, reinterpret_cast<LPARAM>(&widest));
            MONITORINFO info{};
            info.cbSize = sizeof info;
            GetMonitorInfoA(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &info);
            // Half the monitor's width is the limit the widest text field is held to.
            halfScreen = (info.rcMonitor.right - info.rcMonitor.left) / 2;
            shownTexts = ControlTexts(box);
            PressKey(VK_RETURN);
            return true;
        }});
        dialogs.ShowMessage(text);
        // One step done means the box was found and answered; a zero here would mean the step
        // never saw the box.
        ASSERT_EQ(script.StepsDone(), 1u);
        EXPECT_GT(widest, 0);
        EXPECT_LE(widest, halfScreen + 16) << "the text field may add its margins";
        // Only line breaks were put in.
        std::vector<std::string> withoutBreaks;
        for (const std::string& shown : shownTexts) {
            std::string kept;
            for (const char c : shown) {
                if (c != '\r' && c != '\n')
                    kept += c;
            }
            withoutBreaks.push_back(kept);
        }
        EXPECT_TRUE(Contains(withoutBreaks, text));
    }
}

// How the exit question is answered, and what it must then give.
struct ExitAnswer {
    const char* name;
    std::function<void(HWND box)> answer;
    bool expected;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const ExitAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

class ExitQuestion : public testing::TestWithParam<ExitAnswer> {};

// The exit question has two buttons and an icon and is centred. Only the two OK answers expect
// true.
TEST_P(ExitQuestion, TrueOnlyForOk) {
    Win32Dialogs dialogs;
    SeenBox seen;
    HWND box = nullptr;
    // `box` is captured by reference because Look fills it in the step before `answer` uses it.
    DialogScript script({Look("確認", seen, box), [&box] {
                             GetParam().answer(box);
                             return true;
                         }});
    EXPECT_EQ(dialogs.ConfirmExit(), GetParam().expected);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(Contains(seen.texts, "終了しますか？"));
    EXPECT_EQ(seen.buttons, 2);
    EXPECT_TRUE(seen.icon);
    EXPECT_LE(seen.offCentre.x, 1);
    EXPECT_LE(seen.offCentre.y, 1);
}

// The last argument names each instance after its `name` field, so names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExitQuestion,
    testing::Values(ExitAnswer{"EnterTakesTheDefaultOk", [](HWND) { PressKey(VK_RETURN); }, true},
                    ExitAnswer{"OkButton", [](HWND box) { Click(box, IDOK); }, true},
                    ExitAnswer{"CancelButton", [](HWND box) { Click(box, IDCANCEL); }, false},
                    ExitAnswer{"Escape", [](HWND) { PressKey(VK_ESCAPE); }, false},
                    ExitAnswer{"CloseBox", [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); },
                               false}),
    [](const testing::TestParamInfo<ExitAnswer>& row) { return std::string(row.param.name); });

// --- File dialogs ---

struct FileDialogCase {
    const char* name;
    FileChoice choice;                 // Folder is set to the test's folder
    std::vector<std::string> existing; // files made in the folder first
    std::string typed;                 // what is typed into the name box
    std::vector<std::string> expected; // names in the folder
};

void PrintTo(const FileDialogCase& c, std::ostream* out) {
    *out << c.name;
}

// AcceptMissing is always set, which is what lets the cases that type a name not yet on disk be
// confirmed.
FileChoice Choice(const char* title, const char* filter, const char* suffix, bool multiple,
                  bool save) {
    FileChoice choice;
    choice.Title = title;
    choice.Filter = filter;
    choice.DefaultSuffix = suffix;
    choice.Multiple = multiple;
    choice.Save = save;
    choice.AcceptMissing = true;
    return choice;
}

class FileDialogs : public testing::TestWithParam<FileDialogCase> {};

TEST_P(FileDialogs, FullNamesOfWhatWasTyped) {
    const FileDialogCase& c = GetParam();
    TemporaryFolder folder;
    // Each listed file is created with one byte, so it exists before the dialog opens.
    for (const std::string& name : c.existing)
        std::ofstream(folder / name) << "x";
    FileChoice choice = c.choice;
    choice.Folder = folder.Path();

    Win32Dialogs dialogs;
    bool typed = false;
    std::vector<std::string> otherDialogs;
    HWND dialog = nullptr;
    DialogScript script({
        [&] {
            dialog = FindShownWindow(choice.Title);
            if (dialog == nullptr)
                return false;
            typed = TypeFileName(dialog, c.typed);
            Click(dialog, IDOK);
            return true;
        },
        // No other box (an overwrite question, a "file not found") may come up.
        [&] {
            for (HWND window : ShownWindows()) {
                if (window != dialog) {
                    otherDialogs.push_back(WindowText(window));
                    CloseAllShown();
                }
            }
            return false;
        },
    });
    std::vector<std::string> chosen;
    const bool confirmed = dialogs.RunFileDialog(choice, chosen);
    EXPECT_TRUE(typed);
    // The streamed message is built only when the expectation fails, that is, when `otherDialogs`
    // has at least one entry.
    EXPECT_TRUE(otherDialogs.empty()) << otherDialogs.front();
    ASSERT_TRUE(confirmed);
    std::vector<std::string> expected;
    for (const std::string& name : c.expected)
        expected.push_back(folder / name);
    EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogs,
    testing::Values(
        FileDialogCase{"SeveralFilesGiveFullNames",
                       Choice("入力ファイル選択", "*.*|*.*|*.txt|*.txt", "", true, false),
                       {"a.txt", "b.txt"},
                       "\"a.txt\" \"b.txt\"",
                       {"a.txt", "b.txt"}},
        FileDialogCase{"OneFileOfSeveralGivesItsFullName",
                       Choice("入力ファイル選択", "*.*|*.*|*.txt|*.txt", "", true, false),
                       {"a.txt", "b.txt"},
                       "b.txt",
                       {"b.txt"}},
        FileDialogCase{"MissingNameAccepted",
                       Choice("出力ファイル選択", "*.*|*.*|*.txt|*.txt", "", false, false),
                       {},
                       "new.txt",
                       {"new.txt"}},
        FileDialogCase{"MissingNameAcceptedAmongSeveral",
                       Choice("入力ファイル選択", "*.*|*.*|*.txt|*.txt", "", true, false),
                       {},
                       "later.txt",
                       {"later.txt"}},
        FileDialogCase{"DefaultExtensionAppended",
                       Choice("設定", "*.ini|*.ini", "*.ini", false, false),
                       {},
                       "job",
                       {"job.ini"}},
        FileDialogCase{"ProgramExtensionAppended",
                       Choice("実行ファイル選択", "*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*",
                              "*.exe", false, false),
                       {"run.exe"},
                       "run",
                       {"run.exe"}},
        FileDialogCase{"SaveOverAnExistingFileAsksNothing",
                       Choice("保存", "*.ini|*.ini", "*.ini", false, true),
                       {"job.ini"},
                       "job.ini",
                       {"job.ini"}},
        FileDialogCase{"SaveAppendsTheDefaultExtension",
                       Choice("保存", "*.ini|*.ini", "*.ini", false, true),
                       {},
                       "job",
                       {"job.ini"}}),
    [](const testing::TestParamInfo<FileDialogCase>& row) { return std::string(row.param.name); });

// What the dialog proposes when it opens: OK without typing takes it.
struct OpeningCase {
    const char* name;
    const char* title;    // empty: the platform's own title
    bool openInFolder;    // FileChoice.Folder is the test's folder
    std::string proposed; // FileChoice.FileName: this name in the test's folder
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

// The thread's one shown dialog box, whatever its title.
HWND FindShownDialog() {
    // The dialog's title may be the platform's own, so it is found by the standard dialog class
    // "#32770" instead.
    for (HWND window : ShownWindows()) {
        char windowClass[16] = {};
        GetClassNameA(window, windowClass, sizeof windowClass);
        if (std::string(windowClass) == "#32770")
            return window;
    }
    return nullptr;
}

class FileDialogOpening : public testing::TestWithParam<OpeningCase> {};

TEST_P(FileDialogOpening, ProposesTheNameItIsGiven) {
    const OpeningCase& c = GetParam();
    TemporaryFolder folder;
    // "last.txt" is made so the first opening case proposes an existing file. "velbrask.ini" is
    // never created.
    std::ofstream(folder / "last.txt") << "x";
    FileChoice choice = Choice(c.title, "*.*|*.*", "", false, false);
    // FileName is always a full path in the test's folder, even when Folder stays unset.
    choice.FileName = folder / c.proposed;
    if (c.openInFolder)
        choice.Folder = folder.Path();

    Win32Dialogs dialogs;
    std::string title;
    DialogScript script({[&] {
        const HWND dialog = FindShownDialog();
        if (dialog == nullptr)
            return false;
        title = WindowText(dialog);
        Click(dialog, IDOK);
        return true;
    }});
    std::vector<std::string> chosen;
    ASSERT_TRUE(dialogs.RunFileDialog(choice, chosen));
    EXPECT_EQ(chosen, std::vector<std::string>{folder / c.proposed});
    // An empty title means the platform chooses one, so the test only checks that some title is
    // shown.
    if (*c.title != '\0')
        EXPECT_EQ(title, c.title);
    else
        EXPECT_FALSE(title.empty()) << "the platform's own title";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogOpening,
    testing::Values(OpeningCase{"LastNameInTheFolder", "出力ファイル選択", true, "last.txt"},
                    // Load: the proposed settings file, named in full, not there yet.
                    OpeningCase{"FullNameWithoutFolder", "", false, "velbrask.ini"}),
    [](const testing::TestParamInfo<OpeningCase>& row) { return std::string(row.param.name); });

TEST(FileDialogCancel, GivesFalseAndLeavesTheNamesAlone) {
    TemporaryFolder folder;
    FileChoice choice = Choice("入力ファイル選択", "*.*|*.*", "", true, false);
    choice.Folder = folder.Path();
    Win32Dialogs dialogs;
    DialogScript script({[&] {
        const HWND dialog = FindShownWindow(choice.Title);
        if (dialog == nullptr)
            return false;
        Click(dialog, IDCANCEL);
        return true;
    }});
    // `chosen` is filled in advance, so the test can check that cancelling leaves it as it was.
    std::vector<std::string> chosen{"kept"};
    EXPECT_FALSE(dialogs.RunFileDialog(choice, chosen));
    EXPECT_EQ(script.StepsDone(), 1u);
    EXPECT_EQ(chosen, std::vector<std::string>{"kept"});
}

} // namespace
