// "名前を付けて保存..." of the boxes and the copy question, through the scripted front end,
// with real files: the exact bytes of what the box held when the save began (a spilled
// capture, edits, CR LF), the cancel, and the copy question's threshold.
#include "OutputSave.h"
#include "SameBytes.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// An output capture with `text` in it, most of it in its temporary file.
std::shared_ptr<OutputCapture> SpilledCapture(const std::string& text) {
    auto capture = std::make_shared<OutputCapture>(4096);
    capture->Append(text.data(), text.size());
    EXPECT_TRUE(capture->Spilled());
    return capture;
}

// Lines of varied bytes, multi-byte characters among them.
std::string Lines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "行 " + std::to_string(i) + " " + Pattern(32 + i % 50).substr(32) + "\n";
    return text;
}

// The names in `folder`.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class WindowLogicSaveTest : public ::testing::Test {
  protected:
    // The box `memo` saved to `name` in the folder; the file's path.
    std::string SaveAs(const std::string& memo, const std::string& name) {
        const std::string path = folder_ / name;
        front_.FileAnswers.push_back(std::vector<std::string>{path});
        front_.Raise(memo, WindowEvent::SaveAs);
        return path;
    }
    ScriptedFrontEnd::Box& Box(OutputBox box) { return front_.Boxes[box]; }

    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

TEST_F(WindowLogicSaveTest, WritesWhatTheBoxHeldWhenTheSaveBegan) {
    // A spilled capture that goes on growing after the save began.
    const std::string first = Lines(20000);
    auto capture = SpilledCapture(first);
    auto model = std::make_shared<OutputText>();
    model->SetCapture(capture);
    Box(OutputBox::Output).Model = model;
    front_.Logic->SetSaveBlockBytes(1000);
    const std::string path = SaveAs("Memo2", "out.txt");
    capture->Append("later\n", 6);
    model->Grow();
    ASSERT_TRUE(front_.TickUntilOff());
    EXPECT_TRUE(SameBytes(ReadWholeFile(path), first));
    EXPECT_EQ(front_.Status, "保存しました: " + path);
    EXPECT_TRUE(front_.Errors.empty());
    EXPECT_EQ(Entries(folder_.Path()), std::vector<std::string>{"out.txt"});
}

TEST_F(WindowLogicSaveTest, EditsAreWrittenAndLaterEditsAreNot) {
    // Edits over a spilled capture and over bytes handed over, with CR LF typed in.
    const std::string original = Lines(5000);
    for (bool spilled : {true, false}) {
        SCOPED_TRACE(spilled ? "capture" : "bytes");
        auto model = std::make_shared<OutputText>();
        if (spilled)
            model->SetCapture(SpilledCapture(original));
        else
            model->SetBytes(std::string(original));
        model->Replace(10, 5, "挿入\r\n");
        model->Replace(original.size() / 2, 20000, "");
        model->Replace(model->Size(), 0, "end\r\n");
        const std::string expected = model->ReadAll();
        Box(OutputBox::Error).Model = model;
        front_.Logic->SetSaveBlockBytes(777);
        const std::string path = SaveAs("Memo3", spilled ? "a.txt" : "b.txt");
        model->Replace(0, 100, "changed while saving");
        model->Undo();
        model->Undo();
        ASSERT_TRUE(front_.TickUntilOff());
        EXPECT_TRUE(SameBytes(ReadWholeFile(path), expected));
    }
}

TEST_F(WindowLogicSaveTest, TheInputBoxKeepsItsLineBreaks) {
    front_.Input = "一\r\n二\r\n\r\nlast";
    const std::string path = SaveAs("Memo1", "in.txt");
    ASSERT_TRUE(front_.TickUntilOff());
    EXPECT_EQ(ReadWholeFile(path), front_.Input);
}

TEST_F(WindowLogicSaveTest, ReplacesAFileWholeAndAsksBeforeIt) {
    Box(OutputBox::Output).Text = "new text\n";
    const std::string path = folder_ / "stdout.txt";
    WriteWholeFile(path, std::string(100000, 'o'));
    SaveAs("Memo2", "stdout.txt");
    ASSERT_TRUE(front_.TickUntilOff());
    EXPECT_EQ(ReadWholeFile(path), "new text\n");
    ASSERT_EQ(front_.FileRequests.size(), 1u);
    const FileChoice& choice = front_.FileRequests[0];
    EXPECT_TRUE(choice.Save);
    EXPECT_TRUE(choice.ConfirmOverwrite);
    EXPECT_EQ(choice.Title, "名前を付けて保存");
    EXPECT_EQ(choice.FileName, "stdout.txt");
    // The next save of that box proposes the name it was saved to; a cancelled dialog
    // saves nothing.
    front_.Raise("Memo2", WindowEvent::SaveAs);
    EXPECT_EQ(front_.FileRequests.back().FileName, path);
    EXPECT_FALSE(front_.Ticking);
}

TEST_F(WindowLogicSaveTest, StopCancelsTheSaveAndLeavesNothing) {
    // One byte at a time: the save is still running when 停止 is pressed.
    Box(OutputBox::Output).Text = Pattern(4 << 20);
    front_.Logic->SetSaveBlockBytes(1);
    const std::string old = "the file as it was";
    const std::string path = folder_ / "kept.txt";
    WriteWholeFile(path, old);
    SaveAs("Memo2", "kept.txt");
    EXPECT_TRUE(front_.StopEnabled);
    front_.Raise("Button11", WindowEvent::Click);
    ASSERT_TRUE(front_.TickUntilOff());
    EXPECT_EQ(front_.Status, "保存を中止しました");
    EXPECT_FALSE(front_.StopEnabled);
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(Entries(folder_.Path()), std::vector<std::string>{"kept.txt"});
    EXPECT_TRUE(front_.Errors.empty());
}

TEST_F(WindowLogicSaveTest, AFolderThatTakesNoFileSaysSoAndLeavesNothing) {
    Box(OutputBox::Output).Text = "text";
    const std::string path = SaveAs("Memo2", "missing/out.txt");
    ASSERT_TRUE(front_.TickUntilOff());
    ASSERT_EQ(front_.Errors.size(), 1u);
    EXPECT_NE(front_.Errors[0].find("ファイル " + path + " に保存できません。\r\n"),
              std::string::npos);
    EXPECT_EQ(front_.Status, "保存できませんでした");
    EXPECT_TRUE(Entries(folder_.Path()).empty());
}

TEST_F(WindowLogicSaveTest, ASecondSaveWaitsForTheFirst) {
    Box(OutputBox::Output).Text = Pattern(1 << 20);
    front_.Logic->SetSaveBlockBytes(1);
    SaveAs("Memo2", "first.txt");
    front_.Raise("Memo3", WindowEvent::SaveAs);
    EXPECT_EQ(front_.Messages,
              std::vector<std::string>{"保存中です。終わってから保存してください"});
    EXPECT_EQ(front_.FileRequests.size(), 1u);
    front_.Raise("Button11", WindowEvent::Click);
    ASSERT_TRUE(front_.TickUntilOff());
}

TEST(ShownLineBreaksTest, BareLineFeedsBecomeCrLfAcrossBlocks) {
    struct Case {
        std::vector<std::string> Blocks;
        std::string Expected;
    };
    const Case cases[] = {
        {{"a\nb\n"}, "a\r\nb\r\n"},     {{"a\r\nb"}, "a\r\nb"},     {{"\n\n"}, "\r\n\r\n"},
        {{"a\r", "\nb"}, "a\r\nb"},                                 // the CR ended the block before
        {{"a\n", "\nb"}, "a\r\n\r\nb"}, {{"\r", "", "\n"}, "\r\n"}, // an empty block keeps the CR
                                                                    // before it
        {{"x\r\r\n\n"}, "x\r\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        bool lastWasCr = false;
        for (const std::string& block : c.Blocks)
            AppendShownLineBreaks(block.data(), block.size(), lastWasCr, out);
        EXPECT_EQ(out, c.Expected) << c.Blocks[0];
    }
}

TEST_F(WindowLogicSaveTest, ABoxThatShowsCrLfIsSavedAsShown) {
    auto snapshot = std::make_shared<TextSnapshot>("one\ntwo\r\n\nthree");
    snapshot->LfShownAsCrLf = true;
    const std::string path = folder_ / "shown.txt";
    OutputSave save(snapshot, path, 4);
    while (save.Current() == OutputSave::State::Running)
        std::this_thread::yield();
    EXPECT_EQ(ReadWholeFile(path), "one\r\ntwo\r\n\r\nthree");
}

TEST(CopyQuestionTest, AsksAboveTheThresholdOnly) {
    struct Case {
        std::size_t Bytes;
        bool Answer;
        bool Asked;
        bool Copies;
    };
    const Case cases[] = {
        {0, false, false, true},
        {1000, false, false, true}, // at the threshold: no question
        {1001, true, true, true},
        {1001, false, true, false},
    };
    for (const Case& c : cases) {
        ScriptedFrontEnd front;
        front.Logic->SetCopyQuestionBytes(1000);
        front.ConfirmAnswer = c.Answer;
        EXPECT_EQ(front.Logic->CopyConfirmed(c.Bytes), c.Copies) << c.Bytes;
        EXPECT_EQ(front.Questions.size(), c.Asked ? 1u : 0u) << c.Bytes;
    }
    ScriptedFrontEnd front;
    front.Logic->CopyConfirmed(std::size_t(300) << 20);
    ASSERT_EQ(front.Questions.size(), 1u);
    EXPECT_EQ(front.Questions[0],
              "コピーする文字列は 314.6 MB あります。クリップボードに入れますか？");
}

} // namespace
