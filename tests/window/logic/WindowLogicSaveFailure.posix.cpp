// A save that the disk cannot take: writes made to fail for real, with the file size
// limit lowered (SIGXFSZ ignored, so a write past it fails with EFBIG as on a full disk).
#include "SameBytes.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Lowers the process's file size limit while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(WindowLogicSaveFailureTest, AFullDiskSaysSoAndLeavesNoHalfFile) {
    TemporaryFolder folder;
    const std::string path = folder / "out.txt";
    const std::string old = "the old contents";
    WriteWholeFile(path, old);
    ScriptedFrontEnd front;
    front.Boxes[OutputBox::Output].Text = Pattern(1 << 20);
    front.FileAnswers.push_back(std::vector<std::string>{path});
    {
        FileSizeLimit limit(64 << 10);
        front.Raise("Memo2", WindowEvent::SaveAs);
        ASSERT_TRUE(front.TickUntilOff());
    }
    ASSERT_EQ(front.Errors.size(), 1u);
    EXPECT_NE(front.Errors[0].find("ファイル " + path + " に保存できません。\r\n"),
              std::string::npos);
    EXPECT_NE(front.Errors[0].find(std::strerror(EFBIG)), std::string::npos) << front.Errors[0];
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
