// The capture of a growing output where the temporary file fails: a temporary folder
// that cannot take the file, and a full disk (a file-size limit) that keeps what was kept
// and says why.
#include "CaptureTestSupport.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "SameBytes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

TEST(OutputCapture, ATemporaryFolderThatCannotTakeAFileIsReported) {
    CaptureFolder folder;
    ::setenv("TMPDIR", (folder.Path() + "/missing").c_str(), 1);
    OutputCapture capture(100);
    const std::string text = Pattern(300);
    EXPECT_FALSE(capture.Append(text.data(), text.size()));
    EXPECT_EQ(capture.Error(), OSErrorMessage(ENOENT));
    EXPECT_EQ(Captured(capture), UniformLineBreaks(text).substr(0, 100));
    EXPECT_FALSE(capture.Append("more", 4));
    EXPECT_EQ(capture.Size(), 100u);
}

// A file-size limit stands in for a full disk: the write fails part-way, Append says so,
// the system's reason is kept, every byte kept stays readable in order, and nothing more
// is taken.
TEST(OutputCapture, AFullDiskKeepsWhatWasKept) {
    CaptureFolder folder;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 3u << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    const std::size_t memoryLimit = 1u << 20;
    OutputCapture capture(memoryLimit);
    // The same pieces, held whole in memory: what the capture must keep.
    OutputCapture whole(64u << 20);
    const std::string text = MixedText(16u << 20);
    std::size_t accepted = 0;
    bool failed = false;
    for (std::size_t at = 0; at < text.size() && !failed; at += 65536) {
        failed = !capture.Append(text.data() + at, 65536);
        whole.Append(text.data() + at, 65536);
        accepted += failed ? 0 : 1;
    }
    const std::size_t kept = capture.Size();
    const bool refusedMore = !capture.Append("more", 4);
    capture.Finish();
    const std::string error = capture.Error();
    const std::string shown = Captured(capture);

    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_TRUE(refusedMore);
    EXPECT_GT(accepted, 0u);
    EXPECT_EQ(error, OSErrorMessage(EFBIG));
    // The file holds up to its limit, and every byte it refused is still kept: all that
    // came up to the failure, in order.
    EXPECT_GE(kept, memoryLimit + (3u << 20));
    EXPECT_EQ(capture.Size(), kept);
    EXPECT_TRUE(SameBytes(shown, whole.Text()));
}

// A user's own limit for the temporary file, in MiB; anything but a decimal number above
// 0 leaves the default.
TEST(OutputCapture, UsersFileLimitComesFromTheEnvironment) {
    EnvironmentKeeper keeper(kSpillLimitVariable);
    const std::uint64_t standard = SpillLimits::kDefaultFileLimit;
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"1024", std::uint64_t(1) << 30},
        {"1", std::uint64_t(1) << 20},
        {"", standard},
        {"0", standard},
        {"12x", standard},
        {"-5", standard},
        {"0x10", standard},
        {"99999999999999999999999", UINT64_MAX}};
    for (const auto& [value, limit] : cases) {
        ::setenv(kSpillLimitVariable, value.c_str(), 1);
        EXPECT_EQ(DefaultSpillLimits().FileLimit, limit) << value;
    }
    ::unsetenv(kSpillLimitVariable);
    EXPECT_EQ(DefaultSpillLimits().FileLimit, standard);
}
