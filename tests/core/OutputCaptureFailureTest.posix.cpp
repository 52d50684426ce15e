// The capture of a growing output where the temporary file fails: a temporary folder
// that cannot take the file, a full disk (a file-size limit) that keeps what was kept
// and says why, and a file that cannot be read back.
#include "CaptureTestSupport.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "SameBytes.h"
#include "TestSupport.h"
#include "UnreadableFiles.posix.h"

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

// The temporary file fails to read back (its descriptor made write-only): a checked read
// says so and why, with the folder, while a plain read shows zeros there and the bytes in
// memory as they are.
TEST(OutputCapture, AFileThatCannotBeReadBackIsReported) {
    CaptureFolder folder;
    OutputCapture capture(100);
    // Past the batch that the capture gathers before it writes: all but the first 100
    // bytes go to the file.
    const std::string text = Pattern(2u << 20);
    ASSERT_TRUE(capture.Append(text.data(), text.size()));
    capture.Finish();
    const std::string kept = UniformLineBreaks(text);
    ASSERT_EQ(capture.Size(), kept.size());
    ASSERT_EQ(MakeHeldFilesUnreadable(folder.Path()), 1u);

    std::string error;
    std::string checked(capture.Size(), 'x');
    EXPECT_FALSE(capture.ReadChecked(0, checked.size(), checked.data(), error));
    EXPECT_NE(error.find(folder.Path()), std::string::npos) << error;
    EXPECT_NE(error.find(OSErrorMessage(EBADF)), std::string::npos) << error;

    std::string shown(capture.Size(), 'x');
    capture.Read(0, shown.size(), shown.data());
    EXPECT_TRUE(SameBytes(shown, kept.substr(0, 100) + std::string(kept.size() - 100, '\0')));
    // The part held in memory alone still reads without a fault.
    std::string memoryError;
    EXPECT_TRUE(capture.ReadChecked(0, 100, checked.data(), memoryError));
    EXPECT_TRUE(memoryError.empty());
    EXPECT_TRUE(SameBytes(checked.substr(0, 100), kept.substr(0, 100)));
}
