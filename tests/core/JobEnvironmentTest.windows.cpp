// The job's environment on Windows: the block handed to the program is sorted by name
// without regard to case, as Windows keeps it (the drive entries first), a set variable replaces
// one whose name differs only in case, and the drive entries ("=C:=C:\work") stay.
#include "ExecuteJob.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

namespace {

std::string UpperName(const std::string& entry) {
    std::string name = entry.substr(0, entry.find('=', 1));
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

TEST(WindowsJobEnvironment, TheBlockIsSortedKeepsDriveEntriesAndIgnoresCase) {
    EnvironmentKeeper keepMixed("Velbrask_Test_Mixed");
    RestoreEnvironment("Velbrask_Test_Mixed", "old");
    ASSERT_TRUE(SetEnvironmentVariableA("=V:", "V:\\velbrask"));
    JobSettings job;
    job.ExeFile = HELPER_WRITE_STREAMS;
    job.Para = "envall";
    job.Environment.Set = {{"VELBRASK_TEST_MIXED", "new"}, {"aaa_velbrask_first", "1"}};
    job.Environment.Unset = {"velbrask_test_nothing"};
    const JobResult result = RunJob(job, "");
    SetEnvironmentVariableA("=V:", nullptr);

    std::vector<std::string> entries;
    std::istringstream lines(result.Output);
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line);
    ASSERT_FALSE(entries.empty());
    // Wine adds variables of its own to a program's block as it starts it, after the
    // block given: the order is checked on the entries this test controls.
    int mixed = 0;
    std::vector<std::string> ours;
    for (const std::string& entry : entries) {
        const std::string name = UpperName(entry);
        if (name == "VELBRASK_TEST_MIXED") {
            ++mixed;
            EXPECT_EQ(entry, "VELBRASK_TEST_MIXED=new");
        }
        if (name == "=V:" || name == "AAA_VELBRASK_FIRST" || name == "VELBRASK_TEST_MIXED")
            ours.push_back(entry);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"=V:=V:\\velbrask", "aaa_velbrask_first=1",
                                              "VELBRASK_TEST_MIXED=new"}));
    EXPECT_EQ(mixed, 1);
}

} // namespace
