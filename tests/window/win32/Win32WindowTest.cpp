// The Win32 main window with its real controls, scripted dialogs, real settings files and
// real children: start-up with a settings file (caption, preview, focus), Enter running
// the job with its output in the boxes (also while it runs), the preview following typing
// and RadioGroup1, Esc stopping a long job, the run panel, captions and fonts, the layout
// at its described size, grown, scrolled and at another DPI, closing and ending.
#include "CommandLine.h"
#include "JobSettings.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const std::string Done = "終了しました";

std::string SettingsText(const JobSettings& job) {
    return "[Setting]\r\nExeFile=" + job.ExeFile + "\r\nPara=" + job.Para +
           "\r\nParaFile=\r\nInputFile=\r\nOutputFile=\r\nFolder=" + job.Folder +
           "\r\n[Flag]\r\nOutMode=0\r\nInMode=0\r\nExeFile=0\r\nParaFile=0\r\nInputFile=0\r\n"
           "OutputFile=0\r\n";
}

class Win32WindowTest : public ::testing::Test {
  protected:
    // The window as the program starts it, with `arguments` after the program name.
    TForm1& Start(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "velbrask.exe");
        form_ = std::make_unique<TForm1>(std::move(arguments), dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
        return *form_;
    }
    HWND Control(const std::string& name) const { return form_->Control(name); }
    // Types `text` into a field: the control's own change notification fires.
    void Type(const std::string& field, const std::string& text) {
        SetWindowTextA(Control(field), text.c_str());
    }
    std::string Preview() { return ComposePreviewLine(form_->Logic().CurrentJob()); }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Win32WindowTest, StartsWithItsSettingsFileAndEnterRunsTheJob) {
    JobSettings job;
    job.ExeFile = HelperProgram("write_streams");
    // "日本" in code page 932, a line break, "ok"; two CR LF lines on standard error.
    job.Para = "outhex=93FA967B0A6F6B errcrlf=2";
    job.Folder = folder_.Path();
    const std::string settings = folder_ / "job.ini";
    WriteWholeFile(settings, SettingsText(job));

    TForm1& form = Start({settings});
    EXPECT_EQ(TextOf(form.Handle()), "Velbrask - " + settings);
    EXPECT_EQ(form.StatusText(), ComposePreviewLine(job));
    // The first activation puts the focus on Execute, so that Enter runs the job.
    ASSERT_TRUE(PumpUntil(form, [&] { return GetFocus() == Control("Button7"); }));

    EXPECT_TRUE(PressKey(form, Control("Button7"), VK_RETURN));
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{Done});
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_EQ(TextOf(Control("Memo2")), "日本\r\nok");
    EXPECT_EQ(TextOf(Control("Memo3")), "line 1\r\nline 2\r\n");
    EXPECT_EQ(form.StatusText(), Done);
    EXPECT_EQ(form.RunPanelText().rfind("終了コード 0（", 0), 0u) << form.RunPanelText();
    EXPECT_FALSE(form.RunPanelFailure());
    EXPECT_FALSE(IsWindowEnabled(Control("Button11")));
}

TEST_F(Win32WindowTest, WithoutASettingsFileTheFocusIsOnLoadAndThePanelEmpty) {
    TForm1& form = Start();
    EXPECT_EQ(TextOf(form.Handle()), "Velbrask");
    EXPECT_EQ(form.StatusText(), "");
    EXPECT_TRUE(PumpUntil(form, [&] { return GetFocus() == Control("Button2"); }));
    EXPECT_EQ(TextOf(Control("Memo3")), "\r\n");
    EXPECT_FALSE(IsWindowEnabled(Control("Button11")));
}

TEST_F(Win32WindowTest, TheInputBoxReachesTheJobWithItsLineBreaks) {
    TForm1& form = Start();
    Type("Edit1", HelperProgram("echo_stdin"));
    Type("Edit6", folder_.Path());
    HWND input = Control("Memo1");
    SetWindowTextA(input, "first");
    SendMessageA(input, EM_SETSEL, 5, 5);
    // Enter in a text box is a line break, not Execute.
    PressKey(form, input, VK_RETURN);
    Pump(form);
    EXPECT_TRUE(dialogs_.Messages.empty());
    SendMessageA(input, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("second"));
    ASSERT_EQ(form.InputText(), "first\r\nsecond");

    PressKey(form, Control("Button7"), VK_RETURN);
    // The child gets the box's bytes and the end mark 0x1A, and echoes them; the box shows
    // no control byte.
    EXPECT_EQ(TextOf(Control("Memo2")), "first\r\nsecond");
    // The error box holds exactly the (empty) error output.
    EXPECT_EQ(TextOf(Control("Memo3")), "");
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{Done});
}

// Names from a Japanese Windows: code page 932 bytes, among them characters whose second
// byte is 0x5C, the byte of "\\".
TEST_F(Win32WindowTest, SettingsFilesFromAJapaneseWindowsKeepTheirNamesByteForByte) {
    // C:\ツール\表示.exe, the parameters ソフト "能 力", the folder D:\試験\ and the file 試験.ini.
    JobSettings job;
    job.ExeFile = "C:\\\x83\x63\x81\x5B\x83\x8B\\\x95\x5C\x8E\xA6.exe";
    job.Para = "\x83\x5C\x83\x74\x83\x67 \"\x94\x5C \x97\xCD\"";
    job.Folder = "D:\\\x8E\x8E\x8C\xB1\\";
    const std::string settings = folder_ / "\x8E\x8E\x8C\xB1.ini";
    WriteWholeFile(settings, SettingsText(job));

    TForm1& form = Start();
    dialogs_.FileAnswer = {settings};
    form.Logic().Button2Click();
    EXPECT_EQ(TextOf(form.Handle()), "Velbrask - " + settings);
    EXPECT_EQ(form.GetText(SettingKey::ExeFile), job.ExeFile);
    EXPECT_EQ(form.GetText(SettingKey::Para), job.Para);
    EXPECT_EQ(form.GetText(SettingKey::Folder), job.Folder);
    EXPECT_EQ(form.StatusText(), ComposePreviewLine(job));

    const std::string copy = folder_ / "copy.ini";
    dialogs_.FileAnswer = {copy};
    form.Logic().Button8Click();
    EXPECT_TRUE(dialogs_.Errors.empty());
    const std::string saved = ReadWholeFile(copy);
    for (const std::string& line :
         {"ExeFile=" + job.ExeFile, "Para=" + job.Para, "Folder=" + job.Folder})
        EXPECT_NE(saved.find(line + "\r\n"), std::string::npos) << line;
}

TEST_F(Win32WindowTest, TypingIntoAnyFieldRebuildsThePreview) {
    TForm1& form = Start();
    for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
        SCOPED_TRACE(field);
        form.SetStatusText("marker");
        Type(field, std::string("x") + field);
        EXPECT_EQ(form.StatusText(), Preview());
    }
    // Setting a field as loading does: an equal text fires nothing, another fires once.
    form.SetStatusText("marker");
    form.SetText(SettingKey::Para, "xEdit2");
    EXPECT_EQ(form.StatusText(), "marker");
    form.SetText(SettingKey::Para, "changed");
    EXPECT_EQ(TextOf(Control("Edit2")), "changed");
    EXPECT_EQ(form.StatusText(), Preview());
}

TEST_F(Win32WindowTest, RadioGroupOneRebuildsThePreviewOnlyWhenAnItemBecomesSelected) {
    TForm1& form = Start();
    Type("Edit1", "program");
    const auto click = [this](const char* group, int item) {
        return [this, group, item] { SendMessageA(form_->RadioItem(group, item), BM_CLICK, 0, 0); };
    };
    const auto assign = [this](int value) {
        return [this, value] { form_->SetInteger(SettingKey::OutMode, value); };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool rebuilds;
        int outMode;
        int inMode;
    };
    const Case cases[] = {
        {"clicking the selected item", click("RadioGroup1", 0), false, 0, 0},
        {"clicking the other item", click("RadioGroup1", 1), true, 1, 0},
        {"clicking it again", click("RadioGroup1", 1), false, 1, 0},
        {"clearing the selection", assign(-1), false, -1, 0},
        {"assigning an item", assign(0), true, 0, 0},
        {"assigning the selected item", assign(0), false, 0, 0},
        {"assigning beyond the items", assign(7), true, 1, 0},
        {"selecting a separator", click("RadioGroup2", 1), false, 1, 1},
        {"checking a full-path box", [this] { SendMessageA(Control("CheckBox1"), BM_CLICK, 0, 0); },
         false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.SetStatusText("marker");
        c.act();
        Pump(form);
        if (c.rebuilds)
            EXPECT_EQ(form.StatusText(), Preview());
        else
            EXPECT_EQ(form.StatusText(), "marker");
        EXPECT_EQ(form.GetInteger(SettingKey::OutMode), c.outMode);
        EXPECT_EQ(form.GetInteger(SettingKey::InMode), c.inMode);
    }
    EXPECT_TRUE(form.GetFlag(SettingKey::FullPathExeFile));
}

TEST_F(Win32WindowTest, EscStopsALongJob) {
    TForm1& form = Start();
    Type("Edit1", HelperProgram("write_streams"));
    Type("Edit2", "sleep=30000 outhex=6F6B");
    Type("Edit6", folder_.Path());
    SetWindowTextA(Control("Memo2"), "old output");
    // Esc waits in the queue until the running job dispatches the window's messages.
    PostMessageA(Control("Button7"), WM_KEYDOWN, VK_ESCAPE, 1);
    PressKey(form, Control("Button7"), VK_RETURN);

    EXPECT_EQ(form.StatusText(), "停止しました");
    EXPECT_TRUE(dialogs_.Messages.empty());
    // Windows words: the job object ended the program with an exit code, not a signal.
    EXPECT_EQ(form.RunPanelText().rfind("停止しました（終了コード ", 0), 0u) << form.RunPanelText();
    EXPECT_EQ(form.RunPanelText().find("シグナル"), std::string::npos) << form.RunPanelText();
    EXPECT_TRUE(form.RunPanelFailure());
    // The box holds exactly what the stopped job wrote: nothing.
    EXPECT_EQ(TextOf(Control("Memo2")), "");
    EXPECT_FALSE(IsWindowEnabled(Control("Button11")));
}

// After every Execute the run panel (drawn by this window) tells what became of it,
// never the run before; 停止 is off while the end box is up.
TEST_F(Win32WindowTest, TheRunPanelTellsWhatBecameOfEachExecute) {
    TForm1& form = Start();
    Type("Edit1", HelperProgram("exit_with"));
    Type("Edit2", "3");
    Type("Edit6", folder_.Path());
    bool stopWhileShown = true;
    dialogs_.WhileMessageShown = [&] {
        stopWhileShown = IsWindowEnabled(Control("Button11")) != FALSE;
    };
    PressKey(form, Control("Button7"), VK_RETURN);
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{Done});
    EXPECT_FALSE(stopWhileShown);

    struct Case {
        std::string program, folder, panel, firstLine;
    };
    for (const Case& c :
         {Case{"nosuch.exe", folder_.Path(), "開始できません", "実行できません: nosuch.exe\r\n"},
          Case{HelperProgram("exit_with"), folder_ / "absent", "フォルダに移動できません",
               "フォルダ " + (folder_ / "absent") + " に移動できません。\r\n"}}) {
        dialogs_.Errors.clear();
        Type("Edit1", c.program);
        Type("Edit6", c.folder);
        PressKey(form, Control("Button7"), VK_RETURN);
        ASSERT_EQ(dialogs_.Errors.size(), 1u) << c.program;
        EXPECT_EQ(dialogs_.Errors[0].rfind(c.firstLine, 0), 0u) << dialogs_.Errors[0];
        EXPECT_EQ(form.RunPanelText(), c.panel);
        EXPECT_TRUE(form.RunPanelFailure());
        EXPECT_FALSE(IsWindowEnabled(Control("Button11")));
    }
}

// A click on 停止 takes the focus; once the job has stopped it is back where it was
// before the run (here 実行, which Enter pressed).
TEST_F(Win32WindowTest, AfterAClickOnStopTheFocusIsBackOnExecute) {
    TForm1& form = Start();
    Type("Edit1", HelperProgram("write_streams"));
    Type("Edit2", "sleep=30000");
    Type("Edit6", folder_.Path());
    // The click waits in the queue until the running job dispatches the window's messages.
    PostMessageA(Control("Button11"), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(Control("Button11"), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SetFocus(Control("Button7"));
    PressKey(form, Control("Button7"), VK_RETURN);
    EXPECT_EQ(form.StatusText(), "停止しました");
    EXPECT_EQ(GetFocus(), Control("Button7")) << form.FocusedControl();
}

// The red pixels of the status bar's run panel, as drawn now.
int RedPixelsOfRunPanel(HWND bar) {
    RECT part = {};
    SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    HDC dc = GetDC(bar);
    int red = 0;
    for (int x = part.left; x < part.right; ++x) {
        for (int y = part.top; y < part.bottom; ++y) {
            const COLORREF colour = GetPixel(dc, x, y);
            if (GetRValue(colour) > 150 && GetGValue(colour) < 80 && GetBValue(colour) < 80)
                ++red;
        }
    }
    ReleaseDC(bar, dc);
    return red;
}

TEST_F(Win32WindowTest, TheRunPanelStandsOutInRedForAFailureOnly) {
    TForm1& form = Start();
    HWND bar = Control("StatusBar1");
    form.SetStatusText("preview");
    form.SetRunPanel("終了コード 3（0.1 秒）", true);
    Pump(form);
    EXPECT_EQ(HIWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, 1, 0)), SBT_OWNERDRAW);
    EXPECT_GT(RedPixelsOfRunPanel(bar), 0);

    form.SetRunPanel("終了コード 0（0.1 秒）", false);
    Pump(form);
    char text[64] = {};
    SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "終了コード 0（0.1 秒）");
    EXPECT_EQ(RedPixelsOfRunPanel(bar), 0);
    // Panel 0 keeps its text, over the width the run panel leaves.
    SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "preview");
}

struct Described {
    const char* name;
    const char* text;
    int fontHeight; // at 96 dpi
    bool bold;
};

TEST_F(Win32WindowTest, ControlsHaveTheirDescribedCaptionsAndFonts) {
    TForm1& form = Start();
    const Described controls[] = {
        {"GroupBox2", "[基本設定]", -15, true},
        {"Label1", "実行ファイル", -12, true},
        {"Label8", "パラメータファイル", -12, true},
        {"Edit1", "", -15, true},
        {"Button1", "...", -12, true},
        {"CheckBox1", "フルパス", -13, true},
        {"GroupBox4", "[フォルダ]", -15, true},
        {"Label9", "カレントフォルダ", -12, true},
        {"Label7", "標準エラー出力", -13, true},
        {"Memo1", "", -15, true},
        {"Memo3", "\r\n", -15, true},
        {"Button9", "パラメータ編集", -11, true},
        {"RadioGroup2", "[入力区切]", -11, true},
        {"RadioGroup1", "[出力方法]", -11, true},
        {"Button2", "読込", -15, true},
        {"Button11", "停止", -15, true},
        {"Button10", "終了", -15, true},
    };
    for (const Described& d : controls) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(TextOf(Control(d.name)), d.text);
        LOGFONTA font = {};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(d.name), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        EXPECT_EQ(font.lfHeight, d.fontHeight);
        EXPECT_EQ(font.lfWeight >= FW_BOLD, d.bold);
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");
    }
    EXPECT_EQ(TextOf(form.RadioItem("RadioGroup2", 1)), "+　");
    EXPECT_EQ(TextOf(form.RadioItem("RadioGroup1", 0)), " 通常");
    EXPECT_EQ(TextOf(form.RadioItem("RadioGroup1", 1)), " >");
}

// The window's tooltip control: the popup of that class that the window owns.
HWND TooltipOf(HWND window) {
    struct Search {
        HWND Owner;
        HWND Found;
    } search = {window, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char className[32] = {};
            GetClassNameA(candidate, className, sizeof className);
            if (GetWindow(candidate, GW_OWNER) != s->Owner ||
                lstrcmpiA(className, TOOLTIPS_CLASSA) != 0)
                return TRUE;
            s->Found = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The tip the tooltip shows over `control`; nothing when it has none.
std::optional<std::string> TipOf(HWND tooltip, HWND window, HWND control) {
    char text[512] = {};
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    if (!SendMessageA(tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
        return std::nullopt;
    tool.lpszText = text;
    SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return std::string(text);
}

TEST_F(Win32WindowTest, TheDescribedTipsShowOverTheirControlsOnly) {
    TForm1& form = Start();
    const HWND tooltip = TooltipOf(form.Handle());
    ASSERT_NE(tooltip, nullptr);
    const struct {
        const char* name;
        HWND control;
        std::optional<std::string> tip;
    } cases[] = {
        {"Button11", Control("Button11"), std::string("実行中のプログラムを停止します (Esc)")},
        {"RadioGroup1 item 1", form.RadioItem("RadioGroup1", 1),
         std::string("プログラムは「>」と出力ファイル名をそのまま引数として受け取ります"
                     "（シェルを通さないので、リダイレクトにはなりません）")},
        {"RadioGroup1 item 0", form.RadioItem("RadioGroup1", 0), std::nullopt},
        {"Button7", Control("Button7"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> shown = TipOf(tooltip, form.Handle(), c.control);
        ASSERT_EQ(shown.has_value(), c.tip.has_value());
        if (!c.tip)
            continue;
        // The tooltip hands back at most its first 79 bytes of a longer tip.
        EXPECT_EQ(*shown, c.tip->substr(0, std::max(shown->size(), std::size_t(79))));
    }
}

TEST_F(Win32WindowTest, TheTextBoxesWrapLongLinesAndShowBothScrollBars) {
    Start();
    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
        SCOPED_TRACE(name);
        HWND box = Control(name);
        const std::string words(40, 'w');
        std::string line;
        for (int i = 0; i < 20; ++i)
            line += words + " ";
        SetWindowTextA(box, (line + std::string(2000, 'x')).c_str());
        // One line of text, shown as many.
        EXPECT_GT(SendMessageA(box, EM_GETLINECOUNT, 0, 0), 20);
        const LONG_PTR style = GetWindowLongPtrA(box, GWL_STYLE);
        EXPECT_TRUE(style & WS_HSCROLL);
        EXPECT_TRUE(style & WS_VSCROLL);
    }
}

TEST_F(Win32WindowTest, ANewDpiScalesTheFontsAndTheLayout) {
    TForm1& form = Start();
    RECT suggested = {};
    GetWindowRect(form.Handle(), &suggested);
    suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
    suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
    SendMessageA(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump(form);
    EXPECT_EQ(form.Dpi(), 144);
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control("Button7"), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -23); // -15 at 96 dpi, rounded
    RECT button = {};
    GetWindowRect(Control("Button7"), &button);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.right - button.left, MulDiv(696 + 81, 144, 96) - MulDiv(696, 144, 96));
    EXPECT_GE(button.left, MulDiv(696, 144, 96));
}

// What a timer sees of the output box while a job runs.
struct LiveWatch {
    HWND Box = nullptr;
    HWND Button = nullptr;
    std::string Expected;
    bool Seen = false;
    int Ticks = 0;
};
LiveWatch* watch = nullptr;

// Stops the job (Esc) once the box shows the output, or after about ten seconds.
void CALLBACK WatchTheBox(HWND, UINT, UINT_PTR, DWORD) {
    if (!watch || watch->Seen)
        return;
    watch->Seen = TextOf(watch->Box) == watch->Expected;
    if (watch->Seen || ++watch->Ticks == 200)
        PostMessageA(watch->Button, WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST_F(Win32WindowTest, TheBoxShowsTheOutputWhileTheJobStillRuns) {
    TForm1& form = Start();
    Type("Edit1", HelperProgram("write_streams"));
    Type("Edit2", "outhex=93FA967B0A6F6B0A sleep=30000");
    Type("Edit6", folder_.Path());
    LiveWatch seen;
    seen.Box = Control("Memo2");
    seen.Button = Control("Button7");
    seen.Expected = "日本\r\nok\r\n";
    watch = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &WatchTheBox);
    PressKey(form, Control("Button7"), VK_RETURN);
    KillTimer(nullptr, timer);
    watch = nullptr;

    EXPECT_TRUE(seen.Seen);
    EXPECT_EQ(form.StatusText(), "停止しました");
    EXPECT_EQ(TextOf(Control("Memo2")), "日本\r\nok\r\n");
}

struct Placement {
    const char* name;
    int left, top, width, height; // in the client area, at 96 dpi
};

TEST_F(Win32WindowTest, ControlsStandWhereDescribedAndGrowWithTheWindow) {
    TForm1& form = Start();
    const auto scale = [&](int pixels) { return MulDiv(pixels, form.Dpi(), 96); };
    const auto placed = [&](const char* name) {
        RECT rect = {};
        GetWindowRect(Control(name), &rect);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    RECT client = {};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, scale(800));
    EXPECT_EQ(client.bottom, scale(556));

    const Placement described[] = {
        {"GroupBox2", 8, 0, 682, 121},     {"Edit1", 128, 24, 433, 23},
        {"Button3", 560, 88, 25, 25},      {"CheckBox5", 592, 184, 81, 25},
        {"Edit6", 128, 249, 433, 23},      {"GroupBox1", 8, 288, 682, 233},
        {"Memo3", 128, 456, 545, 57},      {"Button9", 695, 80, 81, 41},
        {"RadioGroup1", 696, 176, 81, 41}, {"Button11", 696, 240, 81, 41},
        {"Button7", 696, 416, 81, 41},     {"Button10", 695, 480, 81, 41},
    };
    for (const Placement& p : described) {
        SCOPED_TRACE(p.name);
        const RECT rect = placed(p.name);
        EXPECT_EQ(rect.left, scale(p.left));
        EXPECT_EQ(rect.top, scale(p.top));
        EXPECT_EQ(rect.right - rect.left, scale(p.left + p.width) - scale(p.left));
        EXPECT_EQ(rect.bottom - rect.top, scale(p.top + p.height) - scale(p.top));
    }

    // Wider and higher: the fields widen, the right column follows, the boxes share.
    RECT outer = {};
    GetWindowRect(form.Handle(), &outer);
    SetWindowPos(form.Handle(), nullptr, 0, 0, outer.right - outer.left + 90,
                 outer.bottom - outer.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    Pump(form);
    EXPECT_EQ(placed("Edit1").right - placed("Edit1").left, scale(433) + 90);
    EXPECT_EQ(placed("Button7").left, scale(696) + 90);
    EXPECT_EQ(placed("Memo3").bottom, scale(456 + 57) + 60);
    EXPECT_EQ(placed("Memo1").bottom - placed("Memo1").top, scale(65) + 20);
    EXPECT_FALSE(GetWindowLongPtrA(form.Handle(), GWL_STYLE) & WS_VSCROLL);

    // Smaller than the content: the window scrolls, the controls keep their size.
    SetWindowPos(form.Handle(), nullptr, 0, 0, (outer.right - outer.left) / 2,
                 (outer.bottom - outer.top) / 2, SWP_NOMOVE | SWP_NOZORDER);
    Pump(form);
    const LONG_PTR style = GetWindowLongPtrA(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_EQ(placed("Edit1").right - placed("Edit1").left, scale(433));
    SendMessageA(form.Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LT(placed("Button7").top, scale(416));
}

TEST_F(Win32WindowTest, ClosingAsksAndEndsTheProgramOnlyWhenAgreed) {
    TForm1& form = Start();
    dialogs_.ExitAnswer = false;
    SendMessageA(Control("Button10"), BM_CLICK, 0, 0);
    Pump(form);
    EXPECT_EQ(dialogs_.ExitQuestions, 1);
    EXPECT_TRUE(IsWindow(form.Handle()));
    EXPECT_FALSE(form.ApplicationEnded());

    // The system's question at the end of the session is the same question.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(dialogs_.ExitQuestions, 2);

    dialogs_.ExitAnswer = true;
    HWND window = form.Handle();
    PostMessageA(window, WM_CLOSE, 0, 0);
    Pump(form);
    EXPECT_EQ(dialogs_.ExitQuestions, 3);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(form.ApplicationEnded());
    // The end request waits for the message loop; this test has none to end.
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Win32WindowTest, MoreThanOneArgumentSaysSoAndEndsBeforeTheWindowShows) {
    TForm1 form({"velbrask.exe", "a.ini", "b.ini"}, dialogs_);
    form.FormCreate();
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{"パラメータは一つです"});
    EXPECT_TRUE(form.ApplicationEnded());
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The end request survives the dispatching of a running job until the loop meets it.
    form.ProcessEvents();
    form.ProcessEvents();
    EXPECT_EQ(form.RunMessageLoop(), 0);
}

TEST_F(Win32WindowTest, AnEndRequestMetWhileAJobDispatchesIsKeptForTheLoop) {
    TForm1& form = Start();
    PostQuitMessage(3);
    form.ProcessEvents();
    EXPECT_TRUE(form.ApplicationEnded());
    EXPECT_EQ(form.RunMessageLoop(), 3);
}

} // namespace
