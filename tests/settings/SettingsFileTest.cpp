/*
 * Tests SaveSettings and LoadSettings, which move the twelve entries of SettingsTable between an
 * INI file and a SettingsControls object. Save takes every value from the controls in table order,
 * then writes the file and sets the caption. Load reads the file once, hands each value to the
 * controls, then sets the caption. JobSettingsControls binds the controls to a JobSettings, and
 * local subclasses record, fail or rewrite the file during these calls. The tests cover round
 * trips, byte-exact layout, number and flag parsing, size and value limits with their exceptions,
 * and that a refused or failing Save leaves the file's bytes unchanged.
 */
#include "SettingsFile.h"
#include "JobSettings.h"
#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

// No value is left at its default, so a round trip that dropped any key would show. The values
// cover quotes, spaces, '=', '[', ']' and ';' inside values, non-ASCII text, a negative OutMode
// and mixed flags.
JobSettings SampleJob() {
    JobSettings job;
    job.ExeFile = "\"/opt/my tools/conv.exe\"";
    job.Para = "-v --name=\"a b\" [x] ;y";
    job.ParaFile = "params.txt";
    job.InputFile = "\"in 1.txt\" \"in 2.txt\"";
    job.OutputFile = "出力.txt";
    job.Folder = "/tmp/作業";
    job.SetOutMode(-1);
    job.SetInMode(1);
    job.FullPathExeFile = true;
    job.FullPathParaFile = false;
    job.FullPathInputFile = true;
    job.FullPathOutputFile = false;
    return job;
}

// Compares all twelve values. It is used both for round trips and to show that a refused operation
// left a job untouched.
void ExpectSameJob(const JobSettings& a, const JobSettings& b) {
    EXPECT_EQ(a.ExeFile, b.ExeFile);
    EXPECT_EQ(a.Para, b.Para);
    EXPECT_EQ(a.ParaFile, b.ParaFile);
    EXPECT_EQ(a.InputFile, b.InputFile);
    EXPECT_EQ(a.OutputFile, b.OutputFile);
    EXPECT_EQ(a.Folder, b.Folder);
    EXPECT_EQ(a.OutMode(), b.OutMode());
    EXPECT_EQ(a.InMode(), b.InMode());
    EXPECT_EQ(a.FullPathExeFile, b.FullPathExeFile);
    EXPECT_EQ(a.FullPathParaFile, b.FullPathParaFile);
    EXPECT_EQ(a.FullPathInputFile, b.FullPathInputFile);
    EXPECT_EQ(a.FullPathOutputFile, b.FullPathOutputFile);
}

// Loads into a fresh default JobSettings, so a key the file lacks comes back at its default value.
JobSettings Load(const std::string& path) {
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(path, controls);
    return job;
}

// Index i is also the SettingKey value, as RecordingControls' numbering shows. The ExeFile,
// ParaFile, InputFile and OutputFile names occur in both sections and are told apart only by the
// section.
TEST(SettingsTable, HoldsTheTwelveKeysInOrder) {
    const char* expected[12][2] = {
        {"Setting", "ExeFile"},   {"Setting", "Para"},       {"Setting", "ParaFile"},
        {"Setting", "InputFile"}, {"Setting", "OutputFile"}, {"Setting", "Folder"},
        {"Flag", "OutMode"},      {"Flag", "InMode"},        {"Flag", "ExeFile"},
        {"Flag", "ParaFile"},     {"Flag", "InputFile"},     {"Flag", "OutputFile"}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(SettingsTable[i].Section, expected[i][0]) << i;
        EXPECT_STREQ(SettingsTable[i].Name, expected[i][1]) << i;
    }
}

TEST(SaveAndLoad, RoundTripRestoresAllTwelveValues) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    JobSettings saved = SampleJob();
    JobSettingsControls saveControls(saved);
    SaveSettings(path, saveControls);
    // The caption is a fixed prefix followed by the path exactly as passed.
    EXPECT_EQ(saveControls.Caption, "Velbrask - " + path);
    // Texts are written verbatim, modes as signed decimals and flags as 1 or 0, with [Setting]
    // before [Flag].
    EXPECT_EQ(ReadBytes(path), WithNewFileLineBreaks("[Setting]\n"
                                                     "ExeFile=\"/opt/my tools/conv.exe\"\n"
                                                     "Para=-v --name=\"a b\" [x] ;y\n"
                                                     "ParaFile=params.txt\n"
                                                     "InputFile=\"in 1.txt\" \"in 2.txt\"\n"
                                                     "OutputFile=出力.txt\n"
                                                     "Folder=/tmp/作業\n"
                                                     "[Flag]\n"
                                                     "OutMode=-1\n"
                                                     "InMode=1\n"
                                                     "ExeFile=1\n"
                                                     "ParaFile=0\n"
                                                     "InputFile=1\n"
                                                     "OutputFile=0\n"));

    JobSettings loaded;
    JobSettingsControls loadControls(loaded);
    LoadSettings(path, loadControls);
    ExpectSameJob(loaded, saved);
    EXPECT_EQ(loadControls.Caption, "Velbrask - " + path);
}

// Records the order in which the operations hand values over.
class RecordingControls : public SettingsControls {
  public:
    // One entry per call: the method name followed by the key's integer value, e.g. "GetText0" or
    // "SetFlag11".
    std::vector<std::string> calls;
    // The comma operator records the call first, then returns an empty text so that Save has
    // something to write.
    std::string GetText(SettingKey key) override { return Note("GetText", key), ""; }
    void SetText(SettingKey key, const std::string&) override { Note("SetText", key); }
    int GetInteger(SettingKey key) override { return Note("GetInteger", key), 0; }
    void SetInteger(SettingKey key, std::int32_t) override { Note("SetInteger", key); }
    bool GetFlag(SettingKey key) override { return Note("GetFlag", key), false; }
    void SetFlag(SettingKey key, bool) override { Note("SetFlag", key); }
    void SetCaption(const std::string&) override { calls.push_back("SetCaption"); }

  private:
    void Note(const char* what, SettingKey key) {
        calls.push_back(std::string(what) + std::to_string(static_cast<int>(key)));
    }
};

// Save must take all twelve values and only then set the caption. Load must hand all twelve over
// and then set the caption. The load reads the file just saved with empty texts, zeros and false
// flags.
TEST(SaveAndLoad, HandValuesOverOneAtATimeInTableOrderThenCaption) {
    TempFolder folder;
    RecordingControls save, load;
    SaveSettings(folder / "job.ini", save);
    LoadSettings(folder / "job.ini", load);
    std::vector<std::string> expectedSave, expectedLoad;
    for (int i = 0; i < 6; ++i) {
        expectedSave.push_back("GetText" + std::to_string(i));
        expectedLoad.push_back("SetText" + std::to_string(i));
    }
    for (int i = 6; i < 8; ++i) {
        expectedSave.push_back("GetInteger" + std::to_string(i));
        expectedLoad.push_back("SetInteger" + std::to_string(i));
    }
    for (int i = 8; i < 12; ++i) {
        expectedSave.push_back("GetFlag" + std::to_string(i));
        expectedLoad.push_back("SetFlag" + std::to_string(i));
    }
    expectedSave.push_back("SetCaption");
    expectedLoad.push_back("SetCaption");
    EXPECT_EQ(save.calls, expectedSave);
    EXPECT_EQ(load.calls, expectedLoad);
}

TEST(Load, ThreeThousandBytePara_LoadsAsItsFirst2047Bytes) {
    TempFolder folder;
    std::string para;
    // Cycling digits make a cut at the wrong offset visible; only the first 2047 bytes, the read
    // limit, come back.
    for (int i = 0; i < 3000; ++i)
        para += static_cast<char>('0' + i % 10);
    WriteBytes(folder / "job.ini", "[Setting]\nPara=" + para + "\n");
    EXPECT_EQ(Load(folder / "job.ini").Para, para.substr(0, 2047));
}

struct ChoiceCase {
    std::string text;
    int outMode;
};

class LoadOutMode : public testing::TestWithParam<ChoiceCase> {};

// OutMode comes out as -1, 0 or 1.
TEST_P(LoadOutMode, KeepsTheChoiceWithinItsRange) {
    TempFolder folder;
    WriteBytes(folder / "job.ini", "[Flag]\nOutMode=" + GetParam().text + "\n");
    EXPECT_EQ(Load(folder / "job.ini").OutMode(), GetParam().outMode);
}

// For example, "5" gives 1 and "-3" gives -1. Text that is not a number and the empty string give
// 0. The prefixes 0x, $ and x are read as hexadecimal, and "$FFFFFFFF" gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, LoadOutMode,
                         testing::Values(ChoiceCase{"5", 1}, ChoiceCase{"-3", -1},
                                         ChoiceCase{"x", 0}, ChoiceCase{"one", 0},
                                         ChoiceCase{"0x1", 1}, ChoiceCase{"$1", 1},
                                         ChoiceCase{"x1", 1}, ChoiceCase{"-0x1", 1},
                                         ChoiceCase{"$FFFFFFFF", -1}, ChoiceCase{"", 0}));

struct FlagCase {
    std::string text;
    bool checked;
};

class LoadFlag : public testing::TestWithParam<FlagCase> {};

// Any number other than zero counts as checked, including a hexadecimal "$1". Words such as "yes"
// or "true" read as false.
TEST_P(LoadFlag, NotZeroIsTrue) {
    TempFolder folder;
    WriteBytes(folder / "job.ini", "[Flag]\nExeFile=" + GetParam().text + "\n");
    EXPECT_EQ(Load(folder / "job.ini").FullPathExeFile, GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFlag,
                         testing::Values(FlagCase{"1", true}, FlagCase{"2", true},
                                         FlagCase{"-1", true}, FlagCase{"$1", true},
                                         FlagCase{"0", false}, FlagCase{"", false},
                                         FlagCase{"yes", false}, FlagCase{"true", false}));

// [Flag] ExeFile sets only FullPathExeFile; [Setting] ExeFile stays empty because keys are looked
// up per section.
TEST(Load, TheTwoExeFileKeysAreIndependent) {
    TempFolder folder;
    WriteBytes(folder / "job.ini", "[Flag]\nExeFile=1\n");
    JobSettings job = Load(folder / "job.ini");
    EXPECT_EQ(job.ExeFile, "");
    EXPECT_TRUE(job.FullPathExeFile);
}

// A missing file is not an error: every value goes back to its default and the caption is still
// set.
TEST(Load, MissingFileEmptiesTheJobAndSetsTheCaption) {
    TempFolder folder;
    JobSettings job = SampleJob();
    JobSettingsControls controls(job);
    LoadSettings(folder / "absent.ini", controls);
    ExpectSameJob(job, JobSettings());
    EXPECT_EQ(controls.Caption, "Velbrask - " + (folder / "absent.ini"));
}

// A file chosen by mistake can be of any size: one over the limit is refused by its size
// alone, before a byte of it is read, and the job, the caption and the file stay as they
// were. The files are sparse, so they cost no disk.
TEST(SizeLimit, LargerFileIsRefusedBeforeItIsRead) {
    TempFolder folder;
    const std::string atLimit = folder / "at-limit.ini";
    const std::string over = folder / "over.ini";
    WriteBytes(atLimit, "[Setting]\nExeFile=kept\n");
    // A file of exactly SettingsFileSizeLimit bytes still loads; the zero bytes after the real
    // contents do not hide ExeFile.
    std::filesystem::resize_file(atLimit, SettingsFileSizeLimit);
    EXPECT_EQ(Load(atLimit).ExeFile, "kept");

    WriteBytes(over, "[Setting]\nExeFile=never read\n");
    std::filesystem::resize_file(over, SettingsFileSizeLimit + 1);
    const JobSettings sample = SampleJob();
    // Both Load and Save on the oversized file must throw ESettingsFileTooLarge, with a message
    // that starts with the path. Afterwards the job, the caption set beforehand and the file's
    // size must all be unchanged.
    for (const bool save : {false, true}) {
        JobSettings job = sample;
        JobSettingsControls controls(job);
        controls.Caption = "Velbrask";
        try {
            if (save)
                SaveSettings(over, controls);
            else
                LoadSettings(over, controls);
            ADD_FAILURE() << "no exception, save " << save;
        } catch (const ESettingsFileTooLarge& e) {
            EXPECT_EQ(std::string(e.what()),
                      over + " は 64 MiB を超えるため、設定ファイルとして扱えません");
        }
        ExpectSameJob(job, sample);
        EXPECT_EQ(controls.Caption, "Velbrask");
        EXPECT_EQ(std::filesystem::file_size(over), SettingsFileSizeLimit + 1);
    }
}

TEST(Save, KeepsOtherSectionsAndKeys) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    // The existing file uses CRLF and has a comment, an extra key and an unrelated section.
    WriteBytes(path, "; mine\r\n[Setting]\r\nExeFile=old\r\nExtra=keep\r\n[Other]\r\nA=1\r\n");
    JobSettings job = SampleJob();
    JobSettingsControls controls(job);
    SaveSettings(path, controls);
    // ExeFile is replaced in place, the new Setting keys follow the section's last key (Extra),
    // [Other] is kept as it is, and [Flag] is appended at the end. Every line uses the file's own
    // CRLF.
    EXPECT_EQ(ReadBytes(path), "; mine\r\n[Setting]\r\n"
                               "ExeFile=\"/opt/my tools/conv.exe\"\r\n"
                               "Extra=keep\r\n"
                               "Para=-v --name=\"a b\" [x] ;y\r\n"
                               "ParaFile=params.txt\r\n"
                               "InputFile=\"in 1.txt\" \"in 2.txt\"\r\n"
                               "OutputFile=出力.txt\r\n"
                               "Folder=/tmp/作業\r\n"
                               "[Other]\r\nA=1\r\n"
                               "[Flag]\r\nOutMode=-1\r\nInMode=1\r\n"
                               "ExeFile=1\r\nParaFile=0\r\nInputFile=1\r\nOutputFile=0\r\n");
}

TEST(Save, UnwritablePathThrowsWithThePathAsGivenAndKeepsTheCaption) {
    TempFolder folder;
    const std::string path = folder / "no-folder/job.ini";
    JobSettings job = SampleJob();
    JobSettingsControls controls(job);
    controls.Caption = "Velbrask";
    try {
        SaveSettings(path, controls);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        // The message is the unchanged path followed by a fixed suffix, and the caption is left
        // alone.
        EXPECT_EQ(std::string(e.what()), path + " に書き込めません");
    }
    EXPECT_EQ(controls.Caption, "Velbrask");
}

// A value that could not be read back as it is saved is refused before the file is
// touched, with a message naming its key and the reason: the file keeps every byte.
TEST(Save, RefusesATextThatWouldNotComeBackAsSaved) {
    struct Case {
        SettingKey key;
        std::string value;
        std::string message;
    };
    // 2047 bytes is the largest text that is stored.
    const std::string lessThanLimit(2047, 'p');
    for (const Case& c : {
             // 2048 bytes is one past the limit. The Folder case is 3005 bytes. The last two cases
             // cover an LF and a lone CR.
             Case{SettingKey::Para, std::string(2048, 'p'),
                  "[Setting] Para の値が 2047 バイトを超えるため保存できません"},
             Case{SettingKey::Folder, "/tmp/" + std::string(3000, 'f'),
                  "[Setting] Folder の値が 2047 バイトを超えるため保存できません"},
             Case{SettingKey::Para, "line one\nline two",
                  "[Setting] Para の値に改行が含まれるため保存できません"},
             Case{SettingKey::OutputFile, "out\r.txt",
                  "[Setting] OutputFile の値に改行が含まれるため保存できません"},
         }) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        const std::string before = "[Setting]\r\nExeFile=old\r\n[Mine]\r\nA=1\r\n";
        WriteBytes(path, before);
        JobSettings job = SampleJob();
        // This puts Para right at the limit, so the only value refused is c.key's. In the Para
        // cases it is then overwritten.
        job.Para = lessThanLimit; // at the limit: stored
        // A throwaway JobSettingsControls puts the bad value into job through the same SetText
        // route a control would use.
        JobSettingsControls(job).SetText(c.key, c.value);
        JobSettingsControls controls(job);
        controls.Caption = "Velbrask";
        try {
            SaveSettings(path, controls);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            // The value error must be an ESettingValueException that is also caught as an
            // EIniFileException.
            EXPECT_NE(dynamic_cast<const ESettingValueException*>(&e), nullptr);
        }
        // The [Mine] section and the old ExeFile must still be there byte for byte.
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(controls.Caption, "Velbrask");
    }
}

TEST(SaveAndLoad, TextAtTheLimitRoundTrips) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    JobSettings saved = SampleJob();
    // A multi-byte character placed last makes byte 2047 fall inside it, so the limit is tested in
    // bytes and a cut through the character would break the round trip.
    const std::string wide = "あ"; // two bytes or three, as the system's code page has it
    saved.Para = std::string(2047 - wide.size(), 'p') + wide;
    ASSERT_EQ(saved.Para.size(), 2047u);
    JobSettingsControls controls(saved);
    SaveSettings(path, controls);
    ExpectSameJob(Load(path), saved);
}

// A control that fails while the values are taken ends the Save before anything is
// written: the file never holds a mix of new and old keys.
TEST(Save, NothingIsWrittenUntilEveryValueIsTaken) {
    class FailingAtFlags : public JobSettingsControls {
      public:
        using JobSettingsControls::JobSettingsControls;
        // This throws at the first flag, after all six texts and both modes have already been
        // taken.
        bool GetFlag(SettingKey) override { throw std::runtime_error("control gone"); }
    };
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const std::string before = "[Setting]\nExeFile=old\n";
    WriteBytes(path, before);
    JobSettings job = SampleJob();
    FailingAtFlags controls(job);
    EXPECT_THROW(SaveSettings(path, controls), std::runtime_error);
    // The old contents remain, so Save writes nothing until all twelve values are in hand.
    EXPECT_EQ(ReadBytes(path), before);
}

// The shapes of files that other editors leave: a byte-order mark, CR-only line ends.
// The job loads whole, and a Save writes into the sections that are there, in the
// file's own line ends, keeping the mark.
TEST(SaveAndLoad, FilesWithAByteOrderMarkOrCrOnlyLineEnds) {
    struct Case {
        const char* name;
        std::string file;
        std::string lineBreak;
    };
    for (const Case& c :
         {Case{"bom_lf", "\xEF\xBB\xBF[Setting]\nExeFile=run\nPara=-v\n", "\n"},
          Case{"bom_crlf", "\xEF\xBB\xBF[Setting]\r\nExeFile=run\r\nPara=-v\r\n", "\r\n"},
          Case{"cr_only", "[Setting]\rExeFile=run\rPara=-v\r", "\r"},
          Case{"bom_cr_only", "\xEF\xBB\xBF[Setting]\rExeFile=run\rPara=-v", "\r"}}) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        WriteBytes(path, c.file);
        JobSettings job = Load(path);
        EXPECT_EQ(job.ExeFile, "run") << c.name;
        EXPECT_EQ(job.Para, "-v") << c.name;

        job.Para = "-q";
        JobSettingsControls controls(job);
        SaveSettings(path, controls);
        const std::string after = ReadBytes(path);
        const std::string& br = c.lineBreak;
        // rfind with position 0 only matches at the start, making this a starts-with test for the
        // mark.
        const std::string bom = c.file.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
        // Every key is written, including those missing before, all with the file's own line
        // break. Even bom_cr_only, which lacked a final break, ends with one.
        EXPECT_EQ(after, bom + "[Setting]" + br + "ExeFile=run" + br + "Para=-q" + br +
                             "ParaFile=" + br + "InputFile=" + br + "OutputFile=" + br + "Folder=" +
                             br + "[Flag]" + br + "OutMode=0" + br + "InMode=0" + br + "ExeFile=0" +
                             br + "ParaFile=0" + br + "InputFile=0" + br + "OutputFile=0" + br)
            << c.name;
        ExpectSameJob(Load(path), job);
    }
}

// Load reads the file once: a change of the file while the values are handed over (an
// event of the window running) does not mix two versions of the job.
TEST(Load, AllKeysComeFromOneReadOfTheFile) {
    // This rewrites the file as soon as ExeFile, the first entry in table order, is handed over.
    // Para and OutMode still come from the first contents, which shows Load read the whole file
    // before handing any value over.
    class RewritingControls : public JobSettingsControls {
      public:
        RewritingControls(JobSettings& job, std::string path)
            : JobSettingsControls(job), path_(std::move(path)) {}
        void SetText(SettingKey key, const std::string& value) override {
            JobSettingsControls::SetText(key, value);
            if (key == SettingKey::ExeFile)
                WriteBytes(path_, "[Setting]\nPara=second\n[Flag]\nOutMode=1\n");
        }

      private:
        std::string path_;
    };
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[Setting]\nExeFile=first\nPara=first\n[Flag]\nOutMode=-1\n");
    JobSettings job;
    RewritingControls controls(job, path);
    LoadSettings(path, controls);
    EXPECT_EQ(job.ExeFile, "first");
    EXPECT_EQ(job.Para, "first");
    EXPECT_EQ(job.OutMode(), -1);
}

} // namespace
