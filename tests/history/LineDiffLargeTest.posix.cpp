// The line diff of two generated files of 200 MB each with a few changes far apart: the
// changes found exactly, the process's peak memory far below the files' size.
#include "LineDiff.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The process's peak resident memory in bytes (VmHWM).
std::uint64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

constexpr std::uint64_t kLines = 2'000'000; // 100 bytes each

// Line i of the left file; the right file changes some lines, drops one and adds one.
void WriteFiles(const std::string& leftPath, const std::string& rightPath) {
    std::FILE* left = std::fopen(leftPath.c_str(), "wb");
    std::FILE* right = std::fopen(rightPath.c_str(), "wb");
    ASSERT_TRUE(left && right);
    char line[128];
    for (std::uint64_t i = 0; i < kLines; ++i) {
        const int size = std::snprintf(line, sizeof line, "line %09llu %083d\n",
                                       static_cast<unsigned long long>(i), 7);
        std::fwrite(line, 1, std::size_t(size), left);
        if (i == 1'500'000)
            continue; // dropped
        if (i == 10 || i == 1'000'000 || i == 1'999'999)
            line[0] = 'L'; // changed
        std::fwrite(line, 1, std::size_t(size), right);
        if (i == 500'000)
            std::fputs("an added line\n", right);
    }
    std::fclose(left);
    std::fclose(right);
}

TEST(LineDiffLargeTest, TwoHundredMegabytesDiffInBoundedMemory) {
    TemporaryFolder folder;
    WriteFiles(folder / "left", folder / "right");
    const std::uint64_t before = PeakResidentBytes();
    const std::atomic<bool> cancel{false};
    const LineDiffResult result =
        WriteLineDiff(folder / "left", folder / "right", folder / "result", cancel);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Added, 4u);
    EXPECT_EQ(result.Removed, 4u);
    const std::string diff = ReadWholeFile(folder / "result");
    EXPECT_NE(diff.find("\n-line 000000010 "), std::string::npos);
    EXPECT_NE(diff.find("\n+Line 000000010 "), std::string::npos);
    EXPECT_NE(diff.find("\n+an added line\n"), std::string::npos);
    EXPECT_NE(diff.find("\n-line 001500000 "), std::string::npos);
    EXPECT_NE(diff.find("@@ -1999997,4 +1999997,4 @@\n"), std::string::npos) << diff;
    // Each line's hash is kept (16 bytes a line for both files): 32 MB, not 400.
    const std::uint64_t grown = PeakResidentBytes() - before;
    EXPECT_LT(grown, std::uint64_t(80) << 20) << grown;
}

} // namespace
