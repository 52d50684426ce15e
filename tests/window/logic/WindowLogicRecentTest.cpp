// The ファイル menu's recent settings files through the scripted front end: what adds a
// file, the order, repeats and the cap, the menu's texts, a missing file greyed and taken
// off when chosen, two windows sharing the list, and a damaged list at start-up.
#include "RecentFiles.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Names = std::vector<std::string>;

class WindowLogicRecentTest : public ::testing::Test {
  protected:
    // stateKeeper_ is built before this runs, so the value it puts back is the one from before the
    // test.
    void SetUp() override { ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1); }

    // A settings file naming `program`, in the temporary folder.
    std::string Job(const std::string& name, const std::string& program = "prog") {
        const std::string path = folder_ / name;
        // Just enough of a settings file for loading it to set the program box.
        WriteWholeFile(path, "[Setting]\nExeFile=" + program + "\n");
        return path;
    }
    static Names Texts(const ScriptedFrontEnd& front) {
        Names texts;
        // at() throws if the window has not built the Recent1 submenu.
        for (const SubmenuItem& item : front.Submenus.at("Recent1"))
            texts.push_back(item.Text);
        return texts;
    }
    static std::vector<bool> Enabled(const ScriptedFrontEnd& front) {
        std::vector<bool> enabled;
        for (const SubmenuItem& item : front.Submenus.at("Recent1"))
            enabled.push_back(item.Enabled);
        return enabled;
    }

    EnvironmentKeeper stateKeeper_{"XDG_STATE_HOME"};
    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
};

TEST_F(WindowLogicRecentTest, LoadsAndSavesByEveryWayGoFirstWithoutRepeats) {
    const std::string a = Job("a.ini"), b = Job("b.ini"), c = folder_ / "c.ini";
    // The file given at start-up is loaded by FormCreate and becomes the list's first entry.
    ScriptedFrontEnd front({a});
    front.Logic->FormCreate();
    EXPECT_EQ(front.Logic->RecentFiles(), Names{a});
    // Each control answers its file dialog with Chosen, which goes to the front. From {a}, loading
    // b gives {b, a} and saving c gives {c, b, a}. Opening a then moves it from last to first, {a,
    // c, b}, and saving b does the same for b, {b, a, c}.
    const struct {
        const char* Control;
        std::string Chosen;
        Names Expected;
    } steps[] = {
        {"Button2", b, {b, a}},
        {"Button8", c, {c, b, a}},
        {"Open1", a, {a, c, b}},
        {"Save1", b, {b, a, c}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Control);
        front.FileAnswers.push_back(Names{step.Chosen});
        front.Raise(step.Control, WindowEvent::Click);
        EXPECT_EQ(front.Logic->RecentFiles(), step.Expected);
        EXPECT_EQ(front.Caption, "Velbrask - " + step.Chosen);
    }
    // Each menu text carries an accelerator number before the path, in list order.
    EXPECT_EQ(Texts(front), (Names{"&1 " + b, "&2 " + a, "&3 " + c}));
    EXPECT_EQ(ReadRecentFiles(RecentFilesPath()), (Names{b, a, c}));
    // Cancelled dialogs and a mistyped name add nothing.
    front.FileAnswers.push_back(std::nullopt);
    front.Raise("Open1", WindowEvent::Click);
    // This name comes back as chosen, but no file is there, so the load fails and the list stays
    // as it was.
    front.FileAnswers.push_back(Names{folder_ / "missing.ini"});
    front.Raise("Open1", WindowEvent::Click);
    EXPECT_EQ(front.Logic->RecentFiles(), (Names{b, a, c}));
    EXPECT_TRUE(front.Errors.empty());
}

TEST_F(WindowLogicRecentTest, TenAreKeptNumberedAndAnAmpersandShowsAsItself) {
    ScriptedFrontEnd front;
    front.Logic->FormCreate();
    // An empty list shows one greyed placeholder item.
    EXPECT_EQ(Texts(front), Names{"（なし）"});
    EXPECT_EQ(Enabled(front), std::vector<bool>{false});
    Names saved;
    for (int n = 1; n <= 11; ++n) {
        // Inserting at the front mirrors the window's order, newest first. The eleventh name holds
        // a doubled ampersand in the file name itself.
        saved.insert(saved.begin(),
                     folder_ / ("job" + std::to_string(n) + (n == 11 ? "&&x.ini" : ".ini")));
        front.FileAnswers.push_back(Names{saved.front()});
        front.Raise("Button8", WindowEvent::Click);
    }
    // Ten are kept, so job1, the oldest, drops off.
    saved.resize(10);
    EXPECT_EQ(front.Logic->RecentFiles(), saved);
    const Names texts = Texts(front);
    ASSERT_EQ(texts.size(), 10u);
    // Each ampersand in the path is doubled in the menu text so that it shows as itself: two
    // become four.
    EXPECT_EQ(texts[0], "&1 " + (folder_ / "job11&&&&x.ini"));
    EXPECT_EQ(texts[1], "&2 " + saved[1]);
    EXPECT_EQ(texts[8], "&9 " + saved[8]);
    // The tenth item's accelerator sits on the 0 of 10.
    EXPECT_EQ(texts[9], "1&0 " + (folder_ / "job2.ini"));
    EXPECT_EQ(Enabled(front), std::vector<bool>(10, true));
}

TEST_F(WindowLogicRecentTest, AMissingFileIsGreyedAndTakenOffWhenChosen) {
    for (const bool goneBeforeTheMenuOpens : {true, false}) {
        SCOPED_TRACE(goneBeforeTheMenuOpens ? "gone before the menu opens" : "gone after");
        // kept is loaded first and gone second, so gone is item 0 of the menu.
        const std::string kept = Job("kept.ini", "kept"), gone = Job("gone.ini", "gone");
        ScriptedFrontEnd front;
        front.Logic->FormCreate();
        for (const std::string& file : {kept, gone}) {
            front.FileAnswers.push_back(Names{file});
            front.Raise("Button2", WindowEvent::Click);
        }
        // A typed program shows that choosing the missing file loads nothing over it.
        front.Texts[SettingKey::ExeFile] = "typed";
        if (goneBeforeTheMenuOpens)
            std::filesystem::remove(gone);
        front.Logic->MenuOpening("N5");
        // Opening the menu checks each file again: a file already gone is greyed, while one
        // removed later still shows enabled.
        EXPECT_EQ(Enabled(front), (std::vector<bool>{!goneBeforeTheMenuOpens, true}));
        // In the first round this removes nothing more. In the second it makes the click find the
        // file gone.
        std::filesystem::remove(gone);
        front.Logic->SubmenuItemClick("Recent1", 0);
        EXPECT_EQ(front.Messages, Names{"ファイル " + gone + " がありません"});
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], "typed");
        EXPECT_EQ(front.Logic->RecentFiles(), Names{kept});
        EXPECT_EQ(Texts(front), Names{"&1 " + kept});
        EXPECT_EQ(ReadRecentFiles(RecentFilesPath()), Names{kept});
        // The one that is there loads as 読込 loads it.
        front.Logic->SubmenuItemClick("Recent1", 0);
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], "kept");
        EXPECT_EQ(front.Caption, "Velbrask - " + kept);
        EXPECT_EQ(front.Messages.size(), 1u);
        // Both rounds share the state folder, so the list is emptied before the next round starts.
        std::filesystem::remove(RecentFilesPath());
    }
}

TEST_F(WindowLogicRecentTest, TwoWindowsKeepEachOthersFiles) {
    const std::string a = Job("a.ini"), b = Job("b.ini"), c = folder_ / "c.ini";
    ScriptedFrontEnd first, second;
    first.Logic->FormCreate();
    second.Logic->FormCreate();
    first.FileAnswers.push_back(Names{a});
    first.Raise("Button2", WindowEvent::Click);
    second.FileAnswers.push_back(Names{b});
    second.Raise("Button2", WindowEvent::Click);
    // The second window reads the list the first one wrote, so its own load lands in front of a.
    EXPECT_EQ(second.Logic->RecentFiles(), (Names{b, a}));
    // The other window's file shows once the menu opens, and a save keeps it.
    first.Logic->MenuOpening("N5");
    EXPECT_EQ(Texts(first), (Names{"&1 " + b, "&2 " + a}));
    first.FileAnswers.push_back(Names{c});
    first.Raise("Save1", WindowEvent::Click);
    // The save puts c in front of the list as the file holds it, not the window's earlier copy, so
    // b stays.
    EXPECT_EQ(ReadRecentFiles(RecentFilesPath()), (Names{c, b, a}));
}

TEST_F(WindowLogicRecentTest, ADamagedOrUnwritableListNeverStopsTheWindow) {
    const std::string a = Job("a.ini", "loaded");
    // Junk in the list's place: the window starts with an empty menu and loads its file.
    std::filesystem::create_directories(folder_ / "state" + "/velbrask");
    // Unreadable bytes where the list should be.
    WriteWholeFile(folder_ / "state" + "/velbrask/recent.ini", "\xff\xfe[Recent\n\x01=\n");
    {
        ScriptedFrontEnd front({a});
        front.Logic->FormCreate();
        // No message or error comes of the junk, and the list built over it holds just the
        // start-up file.
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], "loaded");
        EXPECT_EQ(front.Logic->RecentFiles(), Names{a});
        EXPECT_TRUE(front.Messages.empty());
        EXPECT_TRUE(front.Errors.empty());
    }
    // A folder in the list's place: the load goes on, one message says the list is not kept.
    std::filesystem::remove(folder_ / "state" + "/velbrask/recent.ini");
    std::filesystem::create_directory(folder_ / "state" + "/velbrask/recent.ini");
    ScriptedFrontEnd front;
    front.Logic->FormCreate();
    // Two loads that each fail to save the list give one message between them.
    for (int round = 0; round < 2; ++round) {
        front.FileAnswers.push_back(Names{a});
        front.Raise("Open1", WindowEvent::Click);
    }
    EXPECT_EQ(front.Texts[SettingKey::ExeFile], "loaded");
    EXPECT_EQ(front.Caption, "Velbrask - " + a);
    ASSERT_EQ(front.Messages.size(), 1u);
    EXPECT_EQ(front.Messages[0].rfind("最近使ったファイルの一覧を保存できません: ", 0), 0u);
    EXPECT_TRUE(front.Errors.empty());
}

} // namespace
