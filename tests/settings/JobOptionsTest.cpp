// "カラー出力" as Color in section [Velbrask]: loaded and saved with the job, the file's
// other sections and keys kept byte for byte, and a file whose option was never turned on
// unchanged by a load and a save.
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A whole job as Save writes it, in CR LF, with a section of someone else's between.
const std::string kJob = "; mine\r\n[Setting]\r\nExeFile=conv\r\nPara=-v\r\nParaFile=\r\n"
                         "InputFile=in.txt\r\nOutputFile=\r\nFolder=/tmp\r\n[Other]\r\nA = 1\r\n"
                         "[Flag]\r\nOutMode=1\r\nInMode=0\r\nExeFile=0\r\nParaFile=0\r\n"
                         "InputFile=1\r\nOutputFile=0\r\n";

JobSettings Load(const std::string& path) {
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(path, controls);
    return job;
}

void Save(const std::string& path, JobSettings job) {
    JobSettingsControls controls(job);
    SaveSettings(path, controls);
}

TEST(ColorOption, LoadAndSaveKeepEveryOtherByte) {
    const struct {
        const char* Name;
        std::string Before;
        bool Loaded;  // Color as loaded
        bool SavedAs; // Color when saved again
        std::string After;
    } cases[] = {
        {"no section: unchanged", kJob, false, false, kJob},
        {"turned on: the section is added at the end", kJob, false, true,
         kJob + "[Velbrask]\r\nColor=1\r\n"},
        {"on, with keys of later versions: unchanged",
         kJob + "[Velbrask]\r\nlater=x\r\nColor = 1\r\n[Last]\r\n", true, true,
         kJob + "[Velbrask]\r\nlater=x\r\nColor = 1\r\n[Last]\r\n"},
        {"turned off: only the value changes", kJob + "[velbrask]\r\nColor=1\r\nlater=x\r\n", true,
         false, kJob + "[velbrask]\r\nColor=0\r\nlater=x\r\n"},
        {"section without the key, off: unchanged", kJob + "[Velbrask]\r\nlater=x\r\n", false,
         false, kJob + "[Velbrask]\r\nlater=x\r\n"},
        {"not a number reads as off", kJob + "[Velbrask]\r\nColor=yes\r\n", false, false,
         kJob + "[Velbrask]\r\nColor=0\r\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, c.Before);
        JobSettings job = Load(path);
        EXPECT_EQ(job.Color, c.Loaded) << c.Name;
        EXPECT_EQ(job.Para, "-v") << c.Name;
        job.Color = c.SavedAs;
        Save(path, job);
        EXPECT_EQ(ReadWholeFile(path), c.After) << c.Name;
        EXPECT_EQ(Load(path).Color, c.SavedAs) << c.Name;
    }
}

// A holder that keeps no options (a window without the check box) leaves the key alone.
TEST(ColorOption, AHolderWithoutOptionsLeavesTheKeyAsItIs) {
    struct TwelveValues : JobSettingsControls {
        using JobSettingsControls::JobSettingsControls;
        std::optional<bool> GetOption(JobOption) override { return std::nullopt; }
    };
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteWholeFile(path, kJob + "[Velbrask]\r\nColor=1\r\n");
    JobSettings job;
    TwelveValues controls(job);
    LoadSettings(path, controls);
    SaveSettings(path, controls);
    EXPECT_EQ(ReadWholeFile(path), kJob + "[Velbrask]\r\nColor=1\r\n");
}

} // namespace
