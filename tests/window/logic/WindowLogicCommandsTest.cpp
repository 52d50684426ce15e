// The window logic's start-up, command preview, commands and choosers against a scripted
// front end, with real settings files in temporary folders.
#include "CommandLine.h"
#include "KillRounds.posix.h"
#include "ProgramFolder.h"
#include "ScriptedFrontEnd.h"
#include "SettingsFile.h"
#include "Startup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The prefix the status bar and the double-click message put before the built command line.
const std::string Preview = " [コマンド] ";

// --- Start-up ---

class WindowLogicStartupTest : public ::testing::Test {
  protected:
    // ProgramFolder is cleared so each test sees FormCreate set it, or leave it empty. TearDown
    // resets all three globals so later tests start from the same state. keeper_ restores the
    // current folder that tests change.
    void SetUp() override { ProgramFolder.clear(); }
    void TearDown() override {
        ProgramFolder.clear();
        StartFolder.clear();
        ProgramFolderReadOnly = false;
    }
    TemporaryFolder folder_;
    CurrentFolderKeeper keeper_;
};

TEST_F(WindowLogicStartupTest, NoArgumentLoadsNothingAndFocusesLoad) {
    ScriptedFrontEnd front;
    front.Logic->FormCreate();
    // Without an argument, start-up still sets the program folder and leaves the caption, status
    // and messages bare.
    EXPECT_EQ(ProgramFolder, ProgramFileFolder());
    EXPECT_EQ(front.Caption, "Velbrask");
    EXPECT_EQ(front.Status, "");
    EXPECT_TRUE(front.Messages.empty());
    front.Logic->FormActivate();
    EXPECT_EQ(front.Focus, "Button2");
}

TEST_F(WindowLogicStartupTest, OneArgumentLoadsTheFileAndFocusesExecute) {
    const std::string path = folder_ / "job.ini";
    // The [Flag] section's ExeFile=1 is what sets the FullPathExeFile flag checked below.
    WriteWholeFile(path, "[Setting]\nExeFile=loaded.exe\n[Flag]\nOutMode=1\nExeFile=1\n");
    ScriptedFrontEnd front({path});
    front.Logic->FormCreate();
    EXPECT_EQ(front.Texts[SettingKey::ExeFile], "loaded.exe");
    EXPECT_EQ(front.Choices[SettingKey::OutMode], 1);
    EXPECT_TRUE(front.Flags[SettingKey::FullPathExeFile]);
    EXPECT_EQ(front.Caption, "Velbrask - " + path);
    // Loading changed the fields like typing: the preview follows.
    EXPECT_EQ(front.Status, Preview + "loaded.exe     > ");
    EXPECT_EQ(ProgramFolder, ProgramFileFolder());
    front.Logic->FormActivate();
    EXPECT_EQ(front.Focus, "Button7");
    // Nothing runs by itself.
    EXPECT_TRUE(front.Messages.empty());
}

// A bare name is the file in the folder the program was started in when there is one
// (a terminal's user means that file), else the program folder's.
TEST_F(WindowLogicStartupTest, ABareNameIsLookedForInTheStartFolderFirst) {
    // "folder.ini" is made a directory, so a name that exists in the start folder but is not a
    // file falls back to the program folder. The missing name falls back the same way and leaves
    // ExeFile empty.
    WriteWholeFile(folder_ / "here.ini", "[Setting]\nExeFile=here.exe\n");
    std::filesystem::create_directory(folder_ / "folder.ini");
    // The current folder is the start folder that a bare name is looked up in.
    std::filesystem::current_path(folder_.Path());
    struct Case {
        std::string argument;
        std::string path;
        std::string exeFile;
    };
    for (const Case& c :
         {Case{"here.ini", folder_ / "here.ini", "here.exe"},
          Case{"velbrask-not-here.ini", ProgramFileFolder() + "velbrask-not-here.ini", ""},
          Case{"folder.ini", ProgramFileFolder() + "folder.ini", ""}}) {
        ScriptedFrontEnd front({c.argument});
        front.Logic->FormCreate();
        EXPECT_EQ(front.Caption, "Velbrask - " + c.path);
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], c.exeFile);
        // The file is the one Save proposes, wherever the job's runs take the folder.
        front.Logic->Button8Click();
        EXPECT_EQ(front.FileRequests.back().FileName, c.path);
    }
}

TEST_F(WindowLogicStartupTest, TwoArgumentsSayOneAndEndTheProgram) {
    const std::string path = folder_ / "job.ini";
    WriteWholeFile(path, "[Setting]\nExeFile=loaded.exe\n");
    ScriptedFrontEnd front({path, "other"});
    // With two arguments, nothing is loaded and ProgramFolder stays as SetUp cleared it. The focus
    // still goes to Button2 afterwards.
    front.Logic->FormCreate();
    EXPECT_EQ(front.Messages, std::vector<std::string>{"パラメータは一つです"});
    EXPECT_TRUE(front.EndRequested);
    EXPECT_EQ(front.Texts[SettingKey::ExeFile], "");
    EXPECT_EQ(ProgramFolder, "");
    front.Logic->FormActivate();
    EXPECT_EQ(front.Focus, "Button2");
}

TEST_F(WindowLogicStartupTest, EmptyArgumentsDoNotCount) {
    // Two empty arguments count as none: no message and no end of the program.
    ScriptedFrontEnd front({"", ""});
    front.Logic->FormCreate();
    EXPECT_TRUE(front.Messages.empty());
    EXPECT_FALSE(front.EndRequested);
}

TEST_F(WindowLogicStartupTest, TheFocusIsPlacedOnceOnly) {
    ScriptedFrontEnd front;
    front.Logic->FormCreate();
    front.Logic->FormActivate();
    // Only the first FormActivate places the focus. A later one leaves the user's choice alone.
    front.Focus = "Edit1"; // the user moved on
    front.Logic->FormActivate();
    EXPECT_EQ(front.Focus, "Edit1");
}

// --- The command preview ---

TEST(WindowLogicPreviewTest, EveryJobFieldAndTheOutputModeRebuildThePreview) {
    ScriptedFrontEnd front;
    // Every field takes its place in the preview even when empty. With only the executable set,
    // four spaces follow it, one before each of the other four fields.
    front.SetText(SettingKey::ExeFile, "a.exe");
    EXPECT_EQ(front.Status, Preview + "a.exe    ");
    front.SetText(SettingKey::Para, "-v");
    front.SetText(SettingKey::InputFile, "in.txt");
    front.SetText(SettingKey::OutputFile, "out.txt");
    EXPECT_EQ(front.Status, Preview + "a.exe -v  in.txt out.txt");
    front.SetInteger(SettingKey::OutMode, 1);
    EXPECT_EQ(front.Status, Preview + "a.exe -v  in.txt  > out.txt");

    // The folder rebuilds it without changing it; the separator and flags do not.
    front.Status.clear();
    // Status was cleared, so seeing it again proves the folder rebuilt the preview, although the
    // text is the same.
    front.SetText(SettingKey::Folder, "/work");
    EXPECT_EQ(front.Status, Preview + "a.exe -v  in.txt  > out.txt");
    front.Status.clear();
    front.SetInteger(SettingKey::InMode, 1);
    front.SetFlag(SettingKey::FullPathExeFile, true);
    EXPECT_EQ(front.Status, "");
    // Clearing the output mode selects nothing: no event, but the next change sees it.
    front.SetInteger(SettingKey::OutMode, -5);
    EXPECT_EQ(front.Status, "");
    front.SetText(SettingKey::ParaFile, "p");
    EXPECT_EQ(front.Status, Preview + "a.exe -v p in.txt out.txt");
}

TEST(WindowLogicPreviewTest, TheStatusBarsDoubleClickShowsThePreviewAndKeepsTheStatus) {
    ScriptedFrontEnd front;
    // "a b" is not quoted in the preview.
    front.SetText(SettingKey::ExeFile, "a b");
    front.Status = "終了しました";
    // The preview goes to a message while the status bar keeps its own text.
    front.Logic->StatusBar1DblClick();
    EXPECT_EQ(front.Messages, std::vector<std::string>{Preview + "a b    "});
    EXPECT_EQ(front.Status, "終了しました");
}

TEST(WindowLogicPreviewTest, BytesThatAreNotUtf8StayAsTheyAre) {
    ScriptedFrontEnd front;
    // These bytes are not UTF-8. They reach both the status bar and the job unchanged.
    const std::string sjis = "\x83\x5C.exe";
    front.SetText(SettingKey::ExeFile, sjis);
    EXPECT_EQ(front.Status, Preview + sjis + "    ");
    EXPECT_EQ(front.Logic->CurrentJob().ExeFile, sjis);
}

// --- Settings files ---

class WindowLogicSettingsTest : public ::testing::Test {
  protected:
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

TEST_F(WindowLogicSettingsTest, SaveThenLoadCarriesEveryValue) {
    const std::string path = folder_ / "job.ini";
    // The quotes are part of the value and are written to the file as typed.
    front_.SetText(SettingKey::ExeFile, "\"my prog\"");
    front_.SetText(SettingKey::Folder, "/work");
    front_.SetInteger(SettingKey::OutMode, 1);
    front_.SetInteger(SettingKey::InMode, -1);
    front_.SetFlag(SettingKey::FullPathInputFile, true);
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button8Click();
    ASSERT_TRUE(front_.Errors.empty());
    EXPECT_EQ(front_.Caption, "Velbrask - " + path);
    ASSERT_EQ(front_.FileRequests.size(), 1u);
    EXPECT_TRUE(front_.FileRequests[0].Save);
    EXPECT_EQ(front_.FileRequests[0].Filter, "*.ini|*.ini");
    EXPECT_EQ(front_.FileRequests[0].FileName, ProposedSettingsFile());
    EXPECT_NE(ReadWholeFile(path).find("ExeFile=\"my prog\""), std::string::npos);

    // A second front end loads the saved file. It must match every text and choice of the first,
    // and its dialog is an open dialog that accepts names of missing files.
    ScriptedFrontEnd loaded;
    loaded.FileAnswers.push_back(std::vector<std::string>{path});
    loaded.Logic->Button2Click();
    EXPECT_EQ(loaded.Texts, front_.Texts);
    EXPECT_EQ(loaded.Choices, front_.Choices);
    EXPECT_EQ(loaded.Flags[SettingKey::FullPathInputFile], true);
    EXPECT_EQ(loaded.Caption, "Velbrask - " + path);
    ASSERT_EQ(loaded.FileRequests.size(), 1u);
    EXPECT_FALSE(loaded.FileRequests[0].Save);
    EXPECT_TRUE(loaded.FileRequests[0].AcceptMissing);
}

// A mistyped name in the Load dialog (which takes names of missing files) is reported
// and the job stays as it was.
TEST_F(WindowLogicSettingsTest, LoadingAMissingFileSaysSoAndChangesNothing) {
    const std::string path = folder_ / "job.ini";
    WriteWholeFile(path, "[Setting]\nExeFile=kept.exe\n");
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button2Click();
    // Neither a missing file nor a file in a missing folder is loaded or created. The earlier job
    // and caption stay.
    for (const std::string& missing : {folder_ / "mistyped.ini", folder_ / "no-folder/job.ini"}) {
        front_.Messages.clear();
        front_.FileAnswers.push_back(std::vector<std::string>{missing});
        front_.Logic->Button2Click();
        EXPECT_EQ(front_.Messages,
                  std::vector<std::string>{"ファイル " + missing + " がありません"});
        EXPECT_EQ(front_.Texts[SettingKey::ExeFile], "kept.exe");
        EXPECT_EQ(front_.Caption, "Velbrask - " + path);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "mistyped.ini"));
}

// Save proposes the file the caption names (last loaded or saved); Load keeps proposing
// the program's own settings file.
TEST_F(WindowLogicSettingsTest, SaveProposesTheFileLastLoadedOrSaved) {
    const std::string loaded = folder_ / "loaded.ini";
    const std::string saved = folder_ / "saved.ini";
    WriteWholeFile(loaded, "[Setting]\nExeFile=a.exe\n");
    // Answers are used one per dialog in order, and nullopt stands for Cancel. Six dialogs ask in
    // turn, and each proposes the name listed at the same index below.
    front_.FileAnswers = {std::nullopt, std::vector<std::string>{loaded},
                          std::nullopt, std::vector<std::string>{saved},
                          std::nullopt, std::nullopt};
    front_.Logic->Button8Click(); // cancelled
    front_.Logic->Button2Click(); // loads
    front_.Logic->Button8Click(); // cancelled
    front_.Logic->Button8Click(); // saves elsewhere
    front_.Logic->Button8Click(); // cancelled
    front_.Logic->Button2Click(); // cancelled
    ASSERT_EQ(front_.FileRequests.size(), 6u);
    const std::string proposals[] = {
        ProposedSettingsFile(), ProposedSettingsFile(), loaded, loaded, saved,
        ProposedSettingsFile()};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(front_.FileRequests[i].FileName, proposals[i]) << "dialog " << i;
    EXPECT_TRUE(front_.Errors.empty());
}

TEST_F(WindowLogicSettingsTest, CancelledDialogsChangeNothing) {
    front_.SetText(SettingKey::ExeFile, "kept");
    // Both dialogs are asked, and cancelling them leaves the field and the bare caption.
    front_.FileAnswers = {std::nullopt, std::nullopt};
    front_.Logic->Button2Click();
    front_.Logic->Button8Click();
    EXPECT_EQ(front_.Texts[SettingKey::ExeFile], "kept");
    EXPECT_EQ(front_.Caption, "Velbrask");
    EXPECT_EQ(front_.FileRequests.size(), 2u);
}

TEST_F(WindowLogicSettingsTest, AFileThatCannotBeWrittenIsReportedAndTheCaptionKept) {
    // The folder "missing" does not exist, so writing fails. RunGuarded turns the error into an
    // entry in Errors, and the caption is not updated.
    const std::string path = folder_ / "missing/job.ini";
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->RunGuarded([this] { front_.Logic->Button8Click(); });
    EXPECT_EQ(front_.Errors, std::vector<std::string>{path + " に書き込めません."});
    EXPECT_EQ(front_.Caption, "Velbrask");
}

// A file of over 64 MiB is refused unread, from the program's argument and from Load,
// with a message; the window keeps its values. (The file is sparse.)
TEST_F(WindowLogicSettingsTest, AFileOverTheSizeLimitIsRefusedWithAMessage) {
    const std::string path = folder_ / "huge.ini";
    WriteWholeFile(path, "[Setting]\nExeFile=never.exe\n");
    // Resizing past the limit by one byte makes the file too large without writing its contents.
    std::filesystem::resize_file(path, SettingsFileSizeLimit + 1);
    for (const bool atStartup : {true, false}) {
        ScriptedFrontEnd front(atStartup ? std::vector<std::string>{path}
                                         : std::vector<std::string>{});
        // "kept" is set first, so the test can show that the refused file changed nothing, at
        // start-up or through Load.
        front.SetText(SettingKey::ExeFile, "kept");
        front.FileAnswers.push_back(std::vector<std::string>{path});
        front.Logic->RunGuarded([&] {
            if (atStartup)
                front.Logic->FormCreate();
            else
                front.Logic->Button2Click();
        });
        EXPECT_EQ(front.Errors,
                  std::vector<std::string>{
                      path + " は 64 MiB を超えるため、設定ファイルとして扱えません."});
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], "kept");
        EXPECT_EQ(front.Caption, "Velbrask");
    }
}

// A Save killed part-way leaves its companion; the next Load, from the program's
// argument or the Load command, completes it and the status bar says so.
TEST_F(WindowLogicSettingsTest, AnInterruptedSaveIsCompletedAndTheStatusBarSaysSo) {
    // The state folder is moved into the temporary folder and restored afterwards by stateHome.
    EnvironmentKeeper stateHome("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    const std::string path = folder_ / "job.ini";
    kill_rounds::WriteFileBytes(path, kill_rounds::OldContents());
    // A second hard link gives the settings file another name while the save is interrupted.
    ASSERT_EQ(::link(path.c_str(), (folder_ / "other-name.ini").c_str()), 0);
    for (const bool atStartup : {true, false}) {
        // The saver is stopped at the close-after-write of its ".save" companion in the folder,
        // then killed there. Each loop round interrupts a fresh save.
        const kill_rounds::StoppedSaver saver =
            kill_rounds::StopSaverAt(path, folder_.Path(), IN_CLOSE_WRITE, ".save");
        ASSERT_GE(saver.Pid, 0);
        kill_rounds::Kill(saver.Pid);
        ScriptedFrontEnd front(atStartup ? std::vector<std::string>{path}
                                         : std::vector<std::string>{});
        front.FileAnswers.push_back(std::vector<std::string>{path});
        if (atStartup)
            front.Logic->FormCreate();
        else
            front.Logic->Button2Click();
        // After the completed save, the job read is the new one and the companion file is gone.
        EXPECT_EQ(front.Status, InterruptedSaveNotice(path)) << "at start-up " << atStartup;
        EXPECT_EQ(front.Texts[SettingKey::ExeFile], kill_rounds::NewJob().ExeFile);
        EXPECT_FALSE(std::filesystem::exists(saver.File));
    }
}

// --- The choosers ---

class WindowLogicChooserTest : public ::testing::Test {
  protected:
    // Chosen names are judged against this working folder, so the test's files count as in it.
    void SetUp() override { front_.SetText(SettingKey::Folder, folder_.Path()); }
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

struct SingleChooserCase {
    const char* Name;
    bool FullPath;
    const char* Chosen; // in the working folder
    const char* Field;  // "%" stands for the working folder
};

TEST_F(WindowLogicChooserTest, SingleNameChoosersFollowThePathRules) {
    // Without the full-path flag, a name in the working folder is kept relative. With it, the name
    // gets the folder's path. Either way a name with a blank is quoted.
    const SingleChooserCase cases[] = {
        {"relative", false, "run", "run"},
        {"relative with a blank", false, "my run", "\"my run\""},
        {"relative in a subfolder", false, "sub/run", "sub/run"},
        {"full", true, "run", "%/run"},
        {"full with a blank", true, "my run", "\"%/my run\""},
    };
    for (const SingleChooserCase& c : cases) {
        SCOPED_TRACE(c.Name);
        front_.SetFlag(SettingKey::FullPathExeFile, c.FullPath);
        front_.FileAnswers.push_back(std::vector<std::string>{folder_ / c.Chosen});
        front_.Logic->Button1Click();
        std::string field = c.Field;
        if (const std::size_t at = field.find('%'); at != std::string::npos)
            field.replace(at, 1, folder_.Path());
        EXPECT_EQ(front_.Texts[SettingKey::ExeFile], field);
        // The preview is rebuilt with the new field as its first word.
        EXPECT_EQ(front_.Status.rfind(Preview + field, 0), 0u);
    }
    // Each dialog reopens with the name chosen in it last.
    EXPECT_EQ(front_.FileRequests.back().FileName, folder_ / "run");
    EXPECT_EQ(front_.FileRequests.front().FileName, "");
    EXPECT_EQ(front_.FileRequests.front().Title, "実行ファイル選択");
    EXPECT_TRUE(front_.FileRequests.front().Programs);
}

TEST_F(WindowLogicChooserTest, EachSingleChooserWritesItsOwnField) {
    // Each entry pairs a chooser's handler with the field it fills and its dialog title, called
    // through a member pointer.
    const struct {
        void (WindowLogic::*Handler)();
        SettingKey Field;
        const char* Title;
    } choosers[] = {
        {&WindowLogic::Button1Click, SettingKey::ExeFile, "実行ファイル選択"},
        {&WindowLogic::Button3Click, SettingKey::ParaFile, "パラメータファイル選択"},
        {&WindowLogic::Button5Click, SettingKey::OutputFile, "出力ファイル選択"},
    };
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.Title);
        front_.FileAnswers.push_back(std::vector<std::string>{folder_ / "x.txt"});
        (front_.Logic.get()->*chooser.Handler)();
        EXPECT_EQ(front_.Texts[chooser.Field], "x.txt");
        EXPECT_EQ(front_.FileRequests.back().Title, chooser.Title);
        // Cancel leaves the field as it is.
        front_.FileAnswers.push_back(std::nullopt);
        (front_.Logic.get()->*chooser.Handler)();
        EXPECT_EQ(front_.Texts[chooser.Field], "x.txt");
    }
}

TEST_F(WindowLogicChooserTest, InputFilesAreJoinedByTheChosenSeparator) {
    const std::vector<std::string> names = {folder_ / "a.txt", folder_ / "b c.txt"};
    front_.FileAnswers.push_back(names);
    front_.Logic->Button4Click();
    // With separator mode 0, names are joined by a space and a trailing space is left. "b c.txt"
    // is quoted for its blank.
    EXPECT_EQ(front_.Texts[SettingKey::InputFile], "a.txt \"b c.txt\" ");
    EXPECT_TRUE(front_.FileRequests.back().Multiple);
    EXPECT_EQ(front_.FileRequests.back().Title, "入力ファイル選択");

    front_.SetInteger(SettingKey::InMode, 1);
    front_.FileAnswers.push_back(names);
    front_.Logic->Button4Click();
    // With mode 1, names are joined by "+" with no trailing separator. The next dialog proposes
    // the first name chosen.
    EXPECT_EQ(front_.Texts[SettingKey::InputFile], "a.txt+\"b c.txt\"");
    EXPECT_EQ(front_.FileRequests.back().FileName, folder_ / "a.txt");

    front_.FileAnswers.push_back(std::nullopt);
    front_.Logic->Button4Click();
    EXPECT_EQ(front_.Texts[SettingKey::InputFile], "a.txt+\"b c.txt\"");
}

TEST_F(WindowLogicChooserTest, ChoosersOpenBesideTheFieldsName) {
    std::filesystem::create_directory(folder_ / "sub");
    // A relative name in a subfolder makes its chooser open in that subfolder. An empty field
    // opens in the working folder.
    front_.SetText(SettingKey::ParaFile, "sub/p.txt");
    front_.Logic->Button3Click();
    EXPECT_EQ(front_.FileRequests.back().Folder, folder_ / "sub");
    front_.Logic->Button5Click();
    EXPECT_EQ(front_.FileRequests.back().Folder, folder_.Path());
}

TEST_F(WindowLogicChooserTest, TheFolderChooserRewritesOnlyADifferentFolder) {
    // Choosing the folder already set logs nothing, meaning the field is not rewritten.
    front_.FolderAnswer = folder_.Path();
    front_.Log.clear();
    front_.Logic->Button6Click();
    EXPECT_EQ(front_.FolderRequests, std::vector<std::string>{folder_.Path()});
    EXPECT_TRUE(front_.Log.empty());

    front_.FolderAnswer = folder_ / "with blank";
    front_.Logic->Button6Click();
    // A different folder is stored as chosen, not quoted despite its blank. A cancelled choice
    // keeps it.
    EXPECT_EQ(front_.Texts[SettingKey::Folder], folder_ / "with blank");

    front_.FolderAnswer.reset();
    front_.Logic->Button6Click();
    EXPECT_EQ(front_.Texts[SettingKey::Folder], folder_ / "with blank");
}

// --- Exit, help, About, the editor ---

TEST(WindowLogicCommandsTest, ExitAsksAndClosesOnlyWhenAgreed) {
    // Exit asks once each time, and closes only on a yes.
    for (const bool answer : {false, true}) {
        ScriptedFrontEnd front;
        front.ExitAnswer = answer;
        front.Logic->Button10Click();
        EXPECT_EQ(front.ExitQuestions, 1);
        EXPECT_EQ(front.Closed, answer);
    }
}

TEST(WindowLogicCommandsTest, AnAgreedSessionEndClosesWithoutAskingAgain) {
    ScriptedFrontEnd front;
    // An agreed session end means the close that follows does not ask again, so the count stays at
    // 1. After a refusal, the close asks again.
    EXPECT_TRUE(front.Logic->SessionEndRequested());
    EXPECT_TRUE(front.Logic->CloseRequested());
    EXPECT_EQ(front.ExitQuestions, 1);

    ScriptedFrontEnd refusing;
    refusing.ExitAnswer = false;
    EXPECT_FALSE(refusing.Logic->SessionEndRequested());
    EXPECT_FALSE(refusing.Logic->CloseRequested());
    EXPECT_EQ(refusing.ExitQuestions, 2);
}

TEST(WindowLogicCommandsTest, HelpAndAbout) {
    ScriptedFrontEnd front;
    front.Logic->Help1Click();
    // Help opens the file FindHelpFile gives for the program's own path. About is counted each
    // time it is shown.
    EXPECT_EQ(front.HelpFiles, std::vector<std::string>{FindHelpFile(ProgramFilePath())});
    front.Logic->About1Click();
    EXPECT_EQ(front.AboutShown, 1);
}

TEST(WindowLogicCommandsTest, AnEditorThatCannotStartIsNamedInTheMessage) {
    CurrentFolderKeeper folderKeeper;
    EnvironmentKeeper editor("VELBRASK_EDITOR");
    TemporaryFolder folder;
    ::setenv("VELBRASK_EDITOR", (folder / "no-such-editor").c_str(), 1);
    ScriptedFrontEnd front;
    front.SetText(SettingKey::Folder, folder.Path());
    front.Logic->Button9Click();
    ASSERT_EQ(front.Messages.size(), 1u);
    // The message must start with this text and name the editor's path.
    EXPECT_EQ(front.Messages[0].rfind("実行できません (2)", 0), 0u) << front.Messages[0];
    EXPECT_NE(front.Messages[0].find(folder / "no-such-editor"), std::string::npos);
    // The working folder was entered first, as Execute does.
    EXPECT_EQ(CurrentFolder(), folder.Path());
}

// --- The default error display ---

TEST(WindowLogicErrorTest, AFullStopFollowsAMessageEndingAfterIt) {
    const struct {
        std::string Message, Shown;
    } cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"書けません", "書けません."},
        {"done.", "done."},
        {"line\r\n", "line\r\n"},
        {"a-", "a-"},
        {"\x83\x5C", "\x83\x5C."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorDisplayBytes(c.Message), c.Shown) << c.Message;
}

TEST(WindowLogicErrorTest, AHandlerExceptionIsShownAndWhatChangedStays) {
    ScriptedFrontEnd front;
    // The field change made before the throw is kept, and the exception's text is shown with a
    // full stop.
    front.Logic->RunGuarded([&] {
        front.SetText(SettingKey::Para, "changed");
        throw std::runtime_error("書けません");
    });
    EXPECT_EQ(front.Errors, std::vector<std::string>{"書けません."});
    EXPECT_EQ(front.Texts[SettingKey::Para], "changed");
    // A thrown value that is not a standard exception is shown as "Unknown exception.".
    front.Logic->RunGuarded([] { throw 1; });
    EXPECT_EQ(front.Errors.back(), "Unknown exception.");
}

} // namespace
