// Edits of the output text: the bytes and the index after edits within and across pieces,
// lines and stretches, and undo and redo giving back exactly the bytes of each state.
#include "OutputText.h"

#include "OutputCapture.h"
#include "OutputTextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Edit {
    std::size_t At;
    std::size_t Removed;
    std::string Inserted;
};

// Edits of every kind at places spread over `size` bytes: within a line, across line
// breaks and piece cuts, over whole stretches, joining and splitting long lines.
std::vector<Edit> SpreadEdits(std::size_t size, int count) {
    std::vector<Edit> edits;
    unsigned state = 5;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFFu;
    };
    static const char* const kInserted[] = {"", "x", "\n", "a\nb\n", "\xE3\x81\x82\xE3\x81\x84"};
    for (int n = 0; n < count; ++n) {
        const std::size_t at = size == 0 ? 0 : next() % size;
        std::size_t removed = next() % 4 == 0 ? next() % 3000 : next() % 8;
        if (n % 10 == 9)
            removed = OutputText::kStretchBytes + next() % 1000;
        std::string inserted = kInserted[next() % 5];
        if (n % 7 == 6)
            inserted = std::string(OutputText::kMaxPieceBytes + next() % 2000, 'L');
        edits.push_back(Edit{at, removed, inserted});
        size = size - std::min(removed, size - at) + inserted.size();
    }
    return edits;
}

void Apply(std::string& text, const Edit& edit) {
    const std::size_t at = std::min(edit.At, text.size());
    text.replace(at, std::min(edit.Removed, text.size() - at), edit.Inserted);
}

void IndexWhole(OutputText& model) {
    while (!model.Complete())
        model.IndexOn(OutputText::kStretchBytes);
}

} // namespace

// After every edit the bytes are the plainly edited text's and the index (renumbered,
// not rebuilt) finds its pieces; undo then gives back each earlier state exactly, and
// redo each later one. Over bytes handed over and over a capture in its file.
TEST(OutputTextEdits, KeepBytesAndIndexAndUndoToEachState) {
    const std::string original = MixedLines(4 * OutputText::kStretchBytes, 11);
    for (const bool fromCapture : {false, true}) {
        SCOPED_TRACE(fromCapture ? "capture" : "bytes");
        OutputText model;
        std::shared_ptr<OutputCapture> capture;
        if (fromCapture) {
            capture = std::make_shared<OutputCapture>(std::size_t(64) << 10);
            capture->Append(original.data(), original.size());
            capture->Finish();
            model.SetCapture(capture);
        } else {
            model.SetBytes(std::string(original));
        }
        IndexWhole(model);
        std::vector<std::string> states{original};
        for (const Edit& edit : SpreadEdits(original.size(), 40)) {
            std::string text = states.back();
            Apply(text, edit);
            model.Replace(edit.At, edit.Removed, edit.Inserted);
            IndexWhole(model);
            ASSERT_EQ(model.ReadAll(), text) << "after an edit at " << edit.At;
            ExpectIndexOf(model, text);
            if (text != states.back())
                states.push_back(text);
        }
        for (std::size_t n = states.size() - 1; n-- > 0;) {
            ASSERT_TRUE(model.Undo());
            IndexWhole(model);
            ASSERT_EQ(model.ReadAll(), states[n]) << "undone to state " << n;
            ExpectIndexOf(model, states[n]);
        }
        EXPECT_FALSE(model.Undo());
        if (capture) {
            EXPECT_TRUE(model.Holds(*capture));
        }
        for (std::size_t n = 1; n < states.size(); ++n) {
            ASSERT_TRUE(model.Redo());
            IndexWhole(model);
            ASSERT_EQ(model.ReadAll(), states[n]) << "redone to state " << n;
        }
        EXPECT_FALSE(model.Redo());
        ExpectIndexOf(model, states.back());
    }
}

// What each step says it changed, for a view to put its cursor after the restored text.
TEST(OutputTextEdits, UndoAndRedoSayWhatChanged) {
    OutputText model;
    model.SetBytes("hello world\n");
    model.Replace(6, 5, "there, all");
    const auto undone = model.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->At, 6u);
    EXPECT_EQ(undone->Removed, 10u);
    EXPECT_EQ(undone->Inserted, 5u);
    const auto redone = model.Redo();
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->Removed, 5u);
    EXPECT_EQ(redone->Inserted, 10u);
    EXPECT_EQ(model.ReadAll(), "hello there, all\n");
    // A new edit forgets what was undone.
    model.Undo();
    model.Replace(0, 0, ">");
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(model.ReadAll(), ">hello world\n");
}

// Typing joins one step until the run ends; BackSpace within what was just typed stays in
// it; a paste (not typing) is a step of its own.
TEST(OutputTextEdits, TypingRunsUndoAsOneStep) {
    OutputText model;
    model.SetBytes("ab\n");
    model.Replace(1, 1, "X", true); // typed over a selection
    model.Replace(2, 0, "Y", true);
    model.Replace(3, 0, "Zq", true);
    model.Replace(4, 1, "", true); // BackSpace over the q
    EXPECT_EQ(model.ReadAll(), "aXYZ\n");
    model.Replace(4, 0, "PASTE");
    model.Replace(9, 0, "1", true);
    model.EndTypingRun();
    model.Replace(10, 0, "2", true);
    const std::vector<std::string> expected{"aXYZPASTE1\n", "aXYZPASTE\n", "aXYZ\n", "ab\n"};
    for (const std::string& text : expected) {
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(model.ReadAll(), text);
    }
    EXPECT_FALSE(model.CanUndo());
}

// A piece a view holds (its top row, say) is found again after a change: before the
// changed lines it stays, after them it moves with its bytes, within them it becomes the
// first piece that changed.
TEST(OutputTextEdits, RelocatesHeldPieces) {
    std::string text;
    for (int n = 0; n < 5000; ++n)
        text += "line " + std::to_string(n) + "\n";
    OutputText model;
    model.SetBytes(std::string(text));
    IndexWhole(model);
    const OutputText::Piece before = model.Numbered(10);
    const OutputText::Piece within = model.Numbered(2000);
    const OutputText::Piece after = model.Numbered(4000);
    const std::size_t at = model.Numbered(1999).Start + 2;
    model.Replace(at, model.Numbered(2001).Start - at, "NEW\nLINES\nHERE\n");
    EXPECT_FALSE(model.Rescanned(before));
    EXPECT_TRUE(model.Rescanned(within));
    EXPECT_FALSE(model.Rescanned(after));
    EXPECT_EQ(model.Relocate(before).Start, before.Start);
    EXPECT_EQ(model.Relocate(within).Number, 1999u);
    const OutputText::Piece moved = model.Relocate(after);
    EXPECT_EQ(moved.Number, 4001u);
    EXPECT_EQ(std::string(model.PieceBytes(moved.Start)), "line 4000");
}
