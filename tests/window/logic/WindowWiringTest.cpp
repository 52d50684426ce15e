// The window's wiring as the front ends use it: each control's event, raised by name
// through WindowLogic::ControlEvent, calls exactly the handler that it must, and the
// table describes each setting and caption once.
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

const std::string Preview = " [コマンド] ";

// What each handler leaves behind in the scripted window, told apart from every other's.
const std::map<std::string, std::function<bool(const ScriptedFrontEnd&)>>& Traces() {
    using F = const ScriptedFrontEnd&;
    static const std::map<std::string, std::function<bool(F)>> traces = {
        {"FormCreate", [](F f) { return f.Caption != "Velbrask"; }},
        {"FormActivate", [](F f) { return f.Focus == "Button7"; }},
        {"Edit1Change", [](F f) { return f.Status.rfind(Preview, 0) == 0; }},
        {"Button1Click",
         [](F f) {
             return f.FileRequests.size() == 1 && f.FileRequests[0].Title == "実行ファイル選択";
         }},
        {"Button2Click",
         [](F f) {
             return f.FileRequests.size() == 1 && f.FileRequests[0].Filter == "*.ini|*.ini" &&
                    !f.FileRequests[0].Save;
         }},
        {"Button3Click",
         [](F f) {
             return f.FileRequests.size() == 1 &&
                    f.FileRequests[0].Title == "パラメータファイル選択";
         }},
        {"Button4Click",
         [](F f) {
             return f.FileRequests.size() == 1 && f.FileRequests[0].Title == "入力ファイル選択";
         }},
        {"Button5Click",
         [](F f) {
             return f.FileRequests.size() == 1 && f.FileRequests[0].Title == "出力ファイル選択";
         }},
        {"Button6Click", [](F f) { return f.FolderRequests.size() == 1; }},
        {"Button7Click", [](F f) { return f.StopEverEnabled; }},
        {"Button8Click", [](F f) { return f.FileRequests.size() == 1 && f.FileRequests[0].Save; }},
        {"Button9Click",
         [](F f) {
             return f.Messages.size() == 1 && f.Messages[0].rfind("実行できません (", 0) == 0;
         }},
        {"Button10Click", [](F f) { return f.ExitQuestions == 1; }},
        {"StatusBar1DblClick",
         [](F f) { return f.Messages.size() == 1 && f.Messages[0].rfind(Preview, 0) == 0; }},
        {"Help1Click", [](F f) { return f.HelpFiles.size() == 1; }},
        {"About1Click", [](F f) { return f.AboutShown == 1; }},
        {"N4Click", [](F f) { return f.TimeOrderedViewShown == 1; }},
    };
    return traces;
}

class WindowWiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 編集 finds no editor; Execute runs a program that ends at once.
        ::setenv("VELBRASK_EDITOR", (folder_ / "no-such-editor").c_str(), 1);
        WriteWholeFile(job_, "[Setting]\nExeFile=" HELPER_EXIT_WITH "\nPara=0\nFolder=" +
                                 folder_.Path() + "\n");
    }

    CurrentFolderKeeper folderKeeper_;
    EnvironmentKeeper editor_{"VELBRASK_EDITOR"};
    TemporaryFolder folder_;
    std::string job_ = folder_ / "job.ini";
};

// Every control's event against every handler's trace: the wired one shows, no other does.
TEST_F(WindowWiringTest, EachEventCallsItsHandlerAndNoOther) {
    using E = WindowEvent;
    const struct {
        const char* control;
        WindowEvent event;
        const char* handler; // nullptr: the event calls nothing
    } cases[] = {
        {"Form1", E::Create, "FormCreate"},
        {"Form1", E::Activate, "FormActivate"},
        {"Edit1", E::Change, "Edit1Change"},
        {"Edit2", E::Change, "Edit1Change"},
        {"Edit3", E::Change, "Edit1Change"},
        {"Edit4", E::Change, "Edit1Change"},
        {"Edit5", E::Change, "Edit1Change"},
        {"Edit6", E::Change, "Edit1Change"},
        {"RadioGroup1", E::Click, "Edit1Change"},
        {"RadioGroup2", E::Click, nullptr},
        {"Button1", E::Click, "Button1Click"},
        {"Button2", E::Click, "Button2Click"},
        {"Button3", E::Click, "Button3Click"},
        {"Button4", E::Click, "Button4Click"},
        {"Button5", E::Click, "Button5Click"},
        {"Button6", E::Click, "Button6Click"},
        {"Button7", E::Click, "Button7Click"},
        {"Button8", E::Click, "Button8Click"},
        {"Button9", E::Click, "Button9Click"},
        {"Button10", E::Click, "Button10Click"},
        {"StatusBar1", E::DoubleClick, "StatusBar1DblClick"},
        {"Help1", E::Click, "Help1Click"},
        {"About1", E::Click, "About1Click"},
        {"N4", E::Click, "N4Click"},
        // The ファイル menu does what the buttons do.
        {"Open1", E::Click, "Button2Click"},
        {"Save1", E::Click, "Button8Click"},
        {"Exit1", E::Click, "Button10Click"},
        {"Recent1", E::Click, nullptr},
        // A check box holds a flag and calls nothing; a label raises nothing.
        {"CheckBox1", E::Click, nullptr},
        {"Label1", E::Click, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ScriptedFrontEnd front({job_});
        front.ExitAnswer = false;
        front.Raise(c.control, c.event);
        std::set<std::string> shown;
        for (const auto& [handler, trace] : Traces()) {
            if (trace(front))
                shown.insert(handler);
        }
        std::set<std::string> expected;
        if (c.handler)
            expected.insert(c.handler);
        if (c.handler && std::string(c.handler) == "FormCreate")
            expected.insert("Edit1Change"); // loading changes the fields as typing does
        EXPECT_EQ(shown, expected);
    }
}

// 停止 raised by name stops the running job.
TEST_F(WindowWiringTest, StopsClickStopsTheRunningJob) {
    ScriptedFrontEnd front;
    front.SetText(SettingKey::ExeFile, HELPER_WRITE_FOREVER);
    front.SetText(SettingKey::Folder, folder_.Path());
    bool stoppedByHand = false;
    front.WhileRunning = [&] {
        if (front.EventDispatches == 3)
            front.Raise("Button11", WindowEvent::Click);
        // A wrong wire would leave the job running: stop it here rather than hang.
        if (front.EventDispatches == 2000 && !stoppedByHand) {
            stoppedByHand = true;
            front.Logic->Button11Click();
        }
    };
    front.Raise("Button7", WindowEvent::Click);
    EXPECT_FALSE(stoppedByHand);
    EXPECT_EQ(front.Status, "停止しました");
}

// Each setting has exactly one control, of the kind that holds its value.
TEST(WindowDescriptionTest, EachSettingHasOneControlOfItsKind) {
    for (const SettingKeyInfo& info : SettingsTable) {
        SCOPED_TRACE(info.Name);
        int holders = 0;
        for (const ControlDescription& control : MainWindowControls()) {
            if (control.Setting != info.Key)
                continue;
            ++holders;
            const ControlKind kind = info.ValueKind == SettingKeyInfo::Text ? ControlKind::Edit
                                     : info.ValueKind == SettingKeyInfo::Integer
                                         ? ControlKind::RadioGroup
                                         : ControlKind::CheckBox;
            EXPECT_EQ(control.Kind, kind) << control.Name;
        }
        EXPECT_EQ(holders, 1);
    }
}

// What a screen reader calls each control: a field after its label, the "..." buttons and
// the フルパス check boxes after what they serve; every label stands right before the field
// it names (where a platform names a field after the label before it).
TEST(WindowDescriptionTest, EveryControlHasTheAccessibleNameOfWhatItServes) {
    const std::map<std::string, std::string> expected = {
        {"Edit1", "実行ファイル"},
        {"Edit2", "パラメータ"},
        {"Edit3", "パラメータファイル"},
        {"Edit4", "入力ファイル"},
        {"Edit5", "出力ファイル"},
        {"Edit6", "カレントフォルダ"},
        {"Memo1", "標準入力"},
        {"Memo2", "標準出力"},
        {"Memo3", "標準エラー出力"},
        {"Button1", "実行ファイルを選択"},
        {"Button3", "パラメータファイルを選択"},
        {"Button4", "入力ファイルを選択"},
        {"Button5", "出力ファイルを選択"},
        {"Button6", "カレントフォルダを選択"},
        {"CheckBox1", "実行ファイルをフルパスで"},
        {"CheckBox3", "パラメータファイルをフルパスで"},
        {"CheckBox4", "入力ファイルをフルパスで"},
        {"CheckBox5", "出力ファイルをフルパスで"},
        {"CheckBox9", "カラー出力"},
        {"Button7", "実行"},
        {"Button11", "停止"},
        {"RadioGroup1", "[出力方法]"},
    };
    std::set<std::string> names;
    const std::vector<ControlDescription>& table = MainWindowControls();
    for (std::size_t place = 0; place < table.size(); ++place) {
        const ControlDescription& control = table[place];
        SCOPED_TRACE(control.Name);
        const std::string name = AccessibleName(control);
        const auto known = expected.find(control.Name);
        if (known != expected.end()) {
            EXPECT_EQ(name, known->second);
        }
        if (control.Kind == ControlKind::Label) {
            ASSERT_NE(control.Names, nullptr);
            ASSERT_LT(place + 1, table.size());
            EXPECT_STREQ(table[place + 1].Names ? "" : table[place + 1].Name, control.Names);
        } else if (control.Kind != ControlKind::GroupBox) {
            EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        }
    }
    for (const auto& [control, name] : expected)
        EXPECT_NE(FindControl(control), nullptr) << control;
}

// Every wire names a control, menu item or window part that exists, once per event.
TEST(WindowDescriptionTest, EveryWireNamesSomethingThatRaisesIt) {
    std::set<std::string> names = {"Form1", "StatusBar1"};
    for (const ControlDescription& control : MainWindowControls())
        EXPECT_TRUE(names.insert(control.Name).second) << "twice: " << control.Name;
    for (const ControlDescription& control : FindBar().Controls)
        EXPECT_TRUE(names.insert(control.Name).second) << "twice: " << control.Name;
    for (const MenuItemDescription* item : MainWindowMenuItems())
        EXPECT_TRUE(names.insert(item->Name).second) << "twice: " << item->Name;
    std::set<std::pair<std::string, WindowEvent>> wired;
    for (const EventWire& wire : MainWindowWiring()) {
        EXPECT_EQ(names.count(wire.Control), 1u) << wire.Control;
        EXPECT_TRUE(wired.insert({wire.Control, wire.Event}).second) << wire.Control;
    }
}

} // namespace
