// The job's environment in its settings file: [Environment] read line by line as it
// stands, Unset and TimeLimit in [Velbrask]; a file without them kept byte for byte by a
// load and a save, unusable lines skipped with a warning naming them.
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kJob = "[Setting]\r\nExeFile=env\r\nPara=\r\nParaFile=\r\nInputFile=\r\n"
                         "OutputFile=\r\nFolder=\r\n[Flag]\r\nOutMode=0\r\nInMode=0\r\n"
                         "ExeFile=0\r\nParaFile=0\r\nInputFile=0\r\nOutputFile=0\r\n";

// Drops every CR, not only those before LF, which turns each CR LF of kJob into a plain LF.
std::string WithLf(std::string text) {
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    return lf;
}

using Variables = std::vector<EnvironmentVariable>;
using Names = std::vector<std::string>;

// Each file is loaded and the environment compared field by field, then saved back unchanged,
// which must reproduce the file byte for byte even where lines were skipped.
TEST(JobEnvironmentFile, LoadsWhatTheFileHoldsAndSavesItBackAsItWas) {
    const struct {
        const char* Name;
        std::string File;
        JobEnvironment Loaded;
        Names Skipped;
    } cases[] = {
        {"none: nothing", kJob, {}, {}},
        {"set: raw values, '=' and ';' kept, blanks after '=' kept",
         kJob + "[Environment]\r\nA=1\r\nURL=x=y;z\r\n; note\r\n\r\n  LEAD= b \r\n",
         {{{"A", "1"}, {"URL", "x=y;z"}, {"LEAD", " b "}}, {}, 0},
         {}},
        {"section name in any case, only the first one counts",
         kJob + "[environment]\r\nA=1\r\n[Other]\r\nB=2\r\n[Environment]\r\nC=3\r\n",
         {{{"A", "1"}}, {}, 0},
         {}},
        {"unset and limit",
         kJob + "[Velbrask]\r\nUnset= LANG ; TZ;;\r\nTimeLimit=1.5\r\n",
         {{}, {"LANG", "TZ"}, 1500},
         {}},
        {"LF file, no end of line at its end",
         WithLf(kJob) + "[Environment]\nPATH=${PATH}:/opt\nX=",
         {{{"PATH", "${PATH}:/opt"}, {"X", ""}}, {}, 0},
         {}},
        {"unusable lines skipped and named",
         kJob + "[Environment]\r\nMY VAR=1\r\nnoequals\r\n=v\r\nOK=1\r\n"
                "[Velbrask]\r\nUnset=A=B;C\r\nTimeLimit=soon\r\n",
         {{{"OK", "1"}}, {"C"}, 0},
         {"[Environment] 16 行目: 名前に空白は使えません: MY VAR=1",
          "[Environment] 17 行目: 「名前=値」の形ではありません: noequals",
          "[Environment] 18 行目: 名前がありません: =v",
          "[Velbrask] Unset: 名前に「=」は使えません: A=B",
          "[Velbrask] TimeLimit: 秒数として読めません: soon"}},
    };
    // A fresh TempFolder per case, so no case reads another case's file.
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, c.File);
        JobSettings job;
        // The job is filled only through the controls, which also collect the text of each line
        // that could not be used.
        JobSettingsControls controls(job);
        // Skipped messages come in file order and name the section, a file line number counted
        // from 1 for [Environment] or the key for [Velbrask], the reason, and the line or value as
        // written.
        LoadSettings(path, controls);
        EXPECT_EQ(job.Environment.Set, c.Loaded.Set) << c.Name;
        EXPECT_EQ(job.Environment.Unset, c.Loaded.Unset) << c.Name;
        EXPECT_EQ(job.Environment.TimeLimitMilliseconds, c.Loaded.TimeLimitMilliseconds) << c.Name;
        EXPECT_EQ(controls.Skipped, c.Skipped) << c.Name;
        // Save is called with nothing changed, so any rewrite, reordering or normalising of lines
        // would show as a byte difference at the next check.
        SaveSettings(path, controls);
        EXPECT_EQ(ReadWholeFile(path), c.File) << c.Name;
    }
}

// After a load, the environment is replaced and saved, and the file must change only in the
// environment's own lines; each saved file is then read back.
TEST(JobEnvironmentFile, SavesChangesInPlaceKeepingEveryOtherLine) {
    const struct {
        const char* Name;
        std::string Before;
        JobEnvironment Saved;
        std::string After;
    } cases[] = {
        {"added at the end",
         kJob,
         {{{"A", "x=1;2"}, {"B", ""}}, {"LANG", "TZ"}, 2500},
         kJob +
             "[Velbrask]\r\nUnset=LANG;TZ\r\nTimeLimit=2.5\r\n[Environment]\r\nA=x=1;2\r\nB=\r\n"},
        {"replaced where the old lines were, comments kept",
         kJob + "[Environment]\r\n; mine\r\nA=1\r\nB=2\r\n\r\n[Last]\r\nk=v\r\n",
         {{{"C", "3"}}, {}, 0},
         kJob + "[Environment]\r\n; mine\r\nC=3\r\n\r\n[Last]\r\nk=v\r\n"},
        {"emptied: the header and the keys stay",
         kJob + "[Environment]\r\nA=1\r\n[Velbrask]\r\nUnset=X\r\nTimeLimit=3\r\n",
         {},
         kJob + "[Environment]\r\n[Velbrask]\r\nUnset=\r\nTimeLimit=\r\n"},
        {"a header ending the file",
         WithLf(kJob) + "[Environment]",
         {{{"A", "1"}}, {}, 0},
         WithLf(kJob) + "[Environment]\nA=1\n"},
        {"the same limit written otherwise stays",
         kJob + "[Velbrask]\r\nTimeLimit=2.50\r\n",
         {{}, {}, 2500},
         kJob + "[Velbrask]\r\nTimeLimit=2.50\r\n"},
    };
    // In the cases, "2.5" comes from 2500 ms and the "2.50" case is left as written because it
    // reads back as the same 2500; an empty environment still keeps the header and the Unset and
    // TimeLimit keys, with empty values.
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, c.Before);
        JobSettings job;
        JobSettingsControls controls(job);
        LoadSettings(path, controls);
        // The environment is swapped in after the load, so the save rewrites the layout the load
        // found: old entries replaced where they stood, comments and blank lines around them kept.
        job.Environment = c.Saved;
        SaveSettings(path, controls);
        EXPECT_EQ(ReadWholeFile(path), c.After) << c.Name;
        // A second, separate load proves that what the save wrote reads back as the saved
        // environment, with nothing skipped.
        JobSettings again;
        JobSettingsControls reread(again);
        LoadSettings(path, reread);
        EXPECT_EQ(again.Environment, c.Saved) << c.Name;
        EXPECT_TRUE(reread.Skipped.empty()) << c.Name;
    }
}

// No load comes first here: the job is built in memory and saved straight onto kJob's file.
TEST(JobEnvironmentFile, RefusesWhatCannotBeReadBackAndLeavesTheFile) {
    // Each entry could not be read back as saved: a blank in a name, a line break in a value, a
    // name that would start a header line, and an Unset name holding the '=' that the reader
    // rejects.
    const JobEnvironment refused[] = {
        {{{"A B", "1"}}, {}, 0},
        {{{"A", "1\n2"}}, {}, 0},
        {{{"[A", "1"}}, {}, 0},
        {{}, {"A=B"}, 0},
    };
    for (const JobEnvironment& environment : refused) {
        TempFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, kJob);
        JobSettings job;
        job.Environment = environment;
        JobSettingsControls controls(job);
        // Save must throw before touching the file, so the bytes compared next are still exactly
        // kJob.
        EXPECT_THROW(SaveSettings(path, controls), EEnvironmentValueException);
        EXPECT_EQ(ReadWholeFile(path), kJob);
    }
}

} // namespace
