// The capture of a growing output on Windows where the temporary file cannot be made: the
// system's reason is kept, the bytes in memory stay, and nothing more is taken.
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputCapture, ATemporaryFolderThatCannotTakeAFileIsReported) {
    TemporaryFolder folder;
    EnvironmentKeeper keeper(kTemporaryFolderVariable);
    UseTemporaryFolder(folder / "missing");
    OutputCapture capture(100);
    const std::string text = Pattern(300);
    EXPECT_FALSE(capture.Append(text.data(), text.size()));
    // The system names a missing folder in one of two ways, depending on the call.
    EXPECT_TRUE(capture.Error() == OSErrorMessage(ERROR_PATH_NOT_FOUND) ||
                capture.Error() == OSErrorMessage(ERROR_DIRECTORY))
        << capture.Error();
    EXPECT_EQ(capture.Text(), UniformLineBreaks(text).substr(0, 100));
    EXPECT_FALSE(capture.Append("more", 4));
    EXPECT_EQ(capture.Size(), 100u);
}

} // namespace
