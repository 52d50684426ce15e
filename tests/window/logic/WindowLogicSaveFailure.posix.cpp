// A save that the disk cannot take: writes made to fail for real, with the file size
// limit lowered (SIGXFSZ ignored, so a write past it fails with EFBIG as on a full disk).
// A save of an output whose temporary file cannot be read back: reads made to fail for
// real, through a write-only descriptor in the capture's place. A save to another file
// system, where the system refuses to copy from the capture's file.
#include "ConsoleRedirect.h"
#include "SameBytes.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"
#include "UnreadableFiles.posix.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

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

// Whether the text is written as held (the system copies it from the capture's file) or
// with LF shown as CR LF (read and converted here), the failed read fails the save: it
// says which file and why, the old file stays, and no zeros are passed off as the output.
TEST(WindowLogicSaveFailureTest, AnOutputThatCannotBeReadBackFailsTheSave) {
    for (bool crLf : {false, true}) {
        SCOPED_TRACE(crLf ? "shown with CR LF" : "as held");
        TemporaryFolder folder;
        TemporaryFolder spill;
        EnvironmentKeeper keeper(kTemporaryFolderVariable);
        UseTemporaryFolder(spill.Path());
        auto capture = std::make_shared<OutputCapture>(4096);
        // Past the batch that the capture gathers before it writes its file.
        const std::string text = Pattern(3u << 20);
        capture->Append(text.data(), text.size());
        capture->Finish();
        ASSERT_TRUE(capture->Spilled());
        ASSERT_EQ(MakeHeldFilesUnreadable(spill.Path()), 1u);
        auto model = std::make_shared<OutputText>();
        model->SetCapture(capture);

        const std::string path = folder / "out.txt";
        const std::string old = "the old contents";
        WriteWholeFile(path, old);
        ScriptedFrontEnd front;
        front.Boxes[OutputBox::Output].Model = model;
        front.LfShownAsCrLf = crLf;
        front.FileAnswers.push_back(std::vector<std::string>{path});
        front.Raise("Memo2", WindowEvent::SaveAs);
        ASSERT_TRUE(front.TickUntilOff());

        ASSERT_EQ(front.Errors.size(), 1u);
        EXPECT_NE(front.Errors[0].find("ファイル " + path + " に保存できません。\r\n"),
                  std::string::npos);
        EXPECT_NE(front.Errors[0].find(OSErrorMessage(EBADF)), std::string::npos)
            << front.Errors[0];
        EXPECT_EQ(front.Status, "保存できませんでした");
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// The capture's file in the temporary folder, the chosen file in memory (tmpfs): the
// system will not copy between them, so the bytes go through this process, and come out
// the same, also between edits and the bytes held in memory.
TEST(WindowLogicSaveFailureTest, AnotherFileSystemGetsTheSameBytes) {
    struct stat shared {
    }, temporary{};
    if (::stat("/dev/shm", &shared) != 0 ||
        ::stat(std::filesystem::temp_directory_path().c_str(), &temporary) != 0 ||
        shared.st_dev == temporary.st_dev)
        GTEST_SKIP() << "no other file system in /dev/shm";
    auto capture = std::make_shared<OutputCapture>(4096);
    // Numbered lines: no stretch of it repeats another.
    std::string text;
    for (std::size_t line = 0; text.size() < (3u << 20); ++line)
        text += "line " + std::to_string(line) + "\n";
    capture->Append(text.data(), text.size());
    capture->Finish();
    auto model = std::make_shared<OutputText>();
    model->SetCapture(capture);
    model->Replace(10, 5, "挿入\r\n");
    model->Replace(model->Size() / 2, 20000, "間");
    model->Replace(model->Size(), 0, "end\r\n");
    const std::string expected = model->ReadAll();

    EnvironmentKeeper keeper(kTemporaryFolderVariable);
    UseTemporaryFolder("/dev/shm");
    TemporaryFolder folder;
    const std::string path = folder / "out.txt";
    ScriptedFrontEnd front;
    front.Boxes[OutputBox::Output].Model = model;
    front.FileAnswers.push_back(std::vector<std::string>{path});
    front.Raise("Memo2", WindowEvent::SaveAs);
    ASSERT_TRUE(front.TickUntilOff());
    EXPECT_TRUE(front.Errors.empty());
    EXPECT_TRUE(SameBytes(ReadWholeFile(path), expected));
}

} // namespace
