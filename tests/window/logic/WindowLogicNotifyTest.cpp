// The end of a run told: screen readers hear the run panel's last text once per run, and a
// long run that ends while the window is in the background gives one desktop notification
// when "終了を通知する" is on (remembered per user). Real children through the scripted
// front end.
#include "ExecuteJob.h"
#include "RunEndNotice.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(RunEndNoticeTest, OnlyALongRunEndingInTheBackgroundWithTheSwitchOnIsTold) {
    struct Case {
        double seconds;
        bool active;
        bool switchedOn;
        bool told;
    };
    // Only the two rows that are in the background with the switch on and at least 10 seconds are
    // told. Since 10.0 is told, the bound itself counts.
    const Case cases[] = {
        {9.9, false, true, false}, {10.0, false, true, true},  {9.9, true, true, false},
        {10.0, true, true, false}, {9.9, false, false, false}, {10.0, false, false, false},
        {9.9, true, false, false}, {10.0, true, false, false}, {3600.0, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunEndNoticeWanted(c.seconds, c.active, c.switchedOn), c.told)
            << c.seconds << " s, active " << c.active << ", switch " << c.switchedOn;
    }
}

TEST(RunEndNoticeTest, TheTextNamesTheProgramAndHowItEnded) {
    JobResult exited;
    exited.ExitStatus = 0;
    exited.Seconds = 12.4;
    // The seconds appear with one decimal place, after the program's short name and its exit code.
    EXPECT_EQ(RunEndNoticeText(ProgramShortName("/usr/bin/sort -r"), exited),
              "sort: 終了コード 0（12.4 秒）");
    // The short name is the last path part of the first word, with a quoted path that has spaces
    // taken whole. An empty command gives an empty name.
    EXPECT_EQ(ProgramShortName("\"/opt/my tools/run\" x"), "run");
    EXPECT_EQ(ProgramShortName("make"), "make");
    EXPECT_EQ(ProgramShortName(""), "");
}

class WindowLogicNotifyTest : public ::testing::Test {
  protected:
    // Each test keeps the remembered switch in its own temporary state folder, so a switch turned
    // off in one test is not seen in another.
    void SetUp() override { RestoreEnvironment("XDG_STATE_HOME", (folder_ / "state").c_str()); }
    std::unique_ptr<ScriptedFrontEnd> NewWindow() {
        auto front = std::make_unique<ScriptedFrontEnd>();
        front->Logic->FormCreate();
        return front;
    }
    // A run of about 0.3 s that ends with exit code 3, long enough for several updates of
    // the running time.
    static void RunShortJob(ScriptedFrontEnd& front, const std::string& folder) {
        front.SetText(SettingKey::ExeFile, "/bin/sh");
        // The -c script is quoted so it reaches the shell as one argument.
        front.SetText(SettingKey::Para, "-c \"sleep 0.3; exit 3\"");
        front.SetText(SettingKey::Folder, folder);
        front.Logic->RunGuarded([&front] { front.Logic->Button7Click(); });
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"XDG_STATE_HOME"};
    CurrentFolderKeeper folderKeeper_;
};

TEST_F(WindowLogicNotifyTest, AScreenReaderHearsTheEndOnceAndTheDesktopOnlyWhenItShould) {
    struct Case {
        const char* what;
        double noticeSeconds; // the shortest run told, lowered for the test
        bool active;
        bool switchedOn;
        bool told;
    };
    // The 0.3 s run passes a 0.2 s bound and falls short of a 60 s one.
    const Case cases[] = {
        {"long enough, in the background", 0.2, false, true, true},
        {"too short", 60, false, true, false},
        {"the window is active", 0.2, true, true, false},
        {"switched off", 0.2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto front = NewWindow();
        if (!c.switchedOn)
            front->Raise("Notify1", WindowEvent::Click);
        front->Logic->SetRunEndNoticeSeconds(c.noticeSeconds);
        front->Active = c.active;
        RunShortJob(*front, folder_.Path());
        ASSERT_EQ(front->RunPanel.rfind("終了コード 3（", 0), 0u) << front->RunPanel;
        // However often the running time was updated, the screen reader gets only the final panel
        // text, and only once.
        EXPECT_EQ(front->Announced, std::vector<std::string>{front->RunPanel});
        // The notice names the program by the short name of /bin/sh.
        const std::vector<std::string> told = {"sh: " + front->RunPanel};
        EXPECT_EQ(front->Notified, c.told ? told : std::vector<std::string>{});
    }
}

TEST_F(WindowLogicNotifyTest, AFailedStartIsAnnouncedOnceAndNotifiesNothing) {
    auto front = NewWindow();
    // A bound of zero in a background window would tell any run that ended, so the empty Notified
    // list comes from the failed start alone.
    front->Logic->SetRunEndNoticeSeconds(0);
    front->Active = false;
    front->SetText(SettingKey::ExeFile, "velbrask-no-such-program");
    front->SetText(SettingKey::Folder, folder_.Path());
    front->Logic->RunGuarded([&front] { front->Logic->Button7Click(); });
    EXPECT_EQ(front->Announced, std::vector<std::string>{"開始できません"});
    EXPECT_TRUE(front->Notified.empty());
}

TEST_F(WindowLogicNotifyTest, TheSwitchIsOnByDefaultAndRememberedForTheUser) {
    auto first = NewWindow();
    EXPECT_TRUE(first->Logic->NotifyRunEnd());
    EXPECT_TRUE(first->MenuChecks["Notify1"]);
    first->Raise("Notify1", WindowEvent::Click);
    EXPECT_FALSE(first->Logic->NotifyRunEnd());
    EXPECT_FALSE(first->MenuChecks["Notify1"]);
    // Turning the switch off shows no message.
    EXPECT_TRUE(first->Messages.empty());

    auto second = NewWindow();
    EXPECT_FALSE(second->Logic->NotifyRunEnd());
    EXPECT_FALSE(second->MenuChecks["Notify1"]);
    // The view option beside it is kept as it was.
    EXPECT_TRUE(second->Logic->OverwriteLines());
    second->Raise("Notify1", WindowEvent::Click);
    // A second click turns it back on, and a window made after that starts with it on.
    EXPECT_TRUE(NewWindow()->Logic->NotifyRunEnd());
}

} // namespace
