// The find bar through the window logic and a scripted front end: opening, moving and
// closing it with the focus, next and previous with wrapping, the count, an invalid
// pattern, a run's output searched as it arrives, the line filter with its numbers over a
// spilled capture, the way back from it, and edits while it shows.
#include "OutputCapture.h"
#include "OutputFind.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class WindowLogicFindTest : public ::testing::Test {
  protected:
    // Ctrl+F in `box`, then `pattern` typed, searched to the end.
    void Find(const std::string& box, const std::string& pattern) {
        front_.Raise(box, WindowEvent::Find);
        front_.TypePattern(pattern);
        front_.RunFindTicks();
    }
    std::size_t Selected(const std::string& box) { return front_.Selected[box].first; }

    ScriptedFrontEnd front_;
};

TEST(FindTextTest, ThousandsAreSeparated) {
    const struct {
        std::size_t number;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {3456, "3,456"},
                 {100000, "100,000"},
                 {1234567, "1,234,567"},
                 {10000000, "10,000,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(ThousandsText(c.number), c.text);
}

// Ctrl+F opens the bar for its box with the focus in the pattern; in another box it moves
// there; Esc (the close button's click) hides it and gives the focus back to the box.
TEST_F(WindowLogicFindTest, OpensMovesAndClosesWithTheFocus) {
    const struct {
        const char* control;
        WindowEvent event;
        const char* bar;
        const char* focus;
    } steps[] = {
        {"Memo2", WindowEvent::Find, "Memo2", "Edit7"},
        {"Memo2", WindowEvent::Find, "Memo2", "Edit7"}, // again: the field keeps the focus
        {"Memo3", WindowEvent::Find, "Memo3", "Edit7"},
        {"Button14", WindowEvent::Click, "", "Memo3"},
        {"Memo1", WindowEvent::Find, "Memo1", "Edit7"},
        {"Button14", WindowEvent::Click, "", "Memo1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.control) + " -> " + step.bar);
        front_.Focus = step.control;
        front_.Raise(step.control, step.event);
        EXPECT_EQ(front_.Bar, step.bar);
        EXPECT_EQ(front_.Logic->Find().Box(), step.bar);
        EXPECT_EQ(front_.Focus, step.focus);
    }
    // The bar moved and closed once each, never twice at once.
    EXPECT_EQ(front_.Log, (std::vector<std::string>{"bar:Memo2", "bar:", "bar:Memo3",
                                                    "bar:", "bar:Memo1", "bar:"}));
    EXPECT_TRUE(front_.Errors.empty());
}

// The first match from the caret is selected; next and previous step through the
// matches and wrap at either end; the count says which one is selected.
TEST_F(WindowLogicFindTest, NextAndPreviousWrap) {
    front_.Boxes[OutputBox::Output].Text = "ab\nxab ab\nAB\n";
    front_.Carets["Memo2"] = 5; // within the first "ab" of line 2: the next one is at 7
    Find("Memo2", "ab");
    EXPECT_EQ(Selected("Memo2"), 7u);
    EXPECT_EQ(front_.FindStatus, "3 / 4 件");
    const struct {
        const char* button;
        std::size_t start;
        const char* status;
    } steps[] = {
        {"Button13", 10, "4 / 4 件"}, {"Button13", 0, "1 / 4 件"}, // wraps to the first
        {"Button12", 10, "4 / 4 件"},                              // and back to the last
        {"Button12", 7, "3 / 4 件"},  {"Button12", 4, "2 / 4 件"},
        {"Button12", 0, "1 / 4 件"},  {"Button13", 4, "2 / 4 件"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + std::to_string(step.start));
        front_.Raise(step.button, WindowEvent::Click);
        EXPECT_EQ(Selected("Memo2"), step.start);
        EXPECT_EQ(front_.Selected["Memo2"].second, 2u);
        EXPECT_EQ(front_.FindStatus, step.status);
    }
    // With case: only the last line's.
    front_.Check("CheckBox6", true);
    front_.TypePattern("AB");
    front_.RunFindTicks();
    EXPECT_EQ(front_.FindStatus, "1 / 1 件");
    EXPECT_EQ(Selected("Memo2"), 10u);
}

// What the count shows: nothing for no pattern, the number of matches with and without
// one selected, thousands separated, and when none was found.
TEST_F(WindowLogicFindTest, CountText) {
    std::string text;
    for (int i = 0; i < 1234; ++i)
        text += "row x\n";
    front_.Boxes[OutputBox::Output].Text = text;
    const struct {
        const char* pattern;
        const char* status;
    } cases[] = {
        {"", ""},
        {"x", "1 / 1,234 件"},
        {"row x\nrow x\n", "1 / 617 件"},
        {"y", "見つかりません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        front_.Carets["Memo2"] = text.size(); // after the last: wraps to the first
        Find("Memo2", c.pattern);
        EXPECT_EQ(front_.FindStatus, c.status);
        EXPECT_FALSE(front_.FindStatusError);
    }
    // An edit of the box searches again and selects nothing for the user.
    front_.TypePattern("x");
    front_.RunFindTicks();
    ASSERT_TRUE(front_.EditBox("Memo2", "x x x"));
    front_.RunFindTicks();
    EXPECT_EQ(front_.FindStatus, "3 件");
    const std::vector<TextMatch> visible = front_.Logic->FindMatchesIn("Memo2", 1, 4);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].Start, 2u);
    EXPECT_EQ(visible[0].Index, 1u);
    EXPECT_TRUE(front_.Logic->FindMatchesIn("Memo3", 0, 5).empty());
}

// A text larger than a tick's budget: the first match is selected at the first tick,
// before the rest is searched; a step back from beyond where the search has come waits for
// it to get there rather than taking the last match found so far.
TEST_F(WindowLogicFindTest, StepsWaitForTheSearchWhereItHasNotBeen) {
    const std::size_t size = OutputFind::kTickBytes * 2 + 1000;
    std::string text(size, '.');
    const std::size_t late = OutputFind::kTickBytes * 2 - 10;
    text.replace(100, 6, "needle");
    text.replace(late, 6, "needle");
    front_.Boxes[OutputBox::Output].Text = text;
    front_.Raise("Memo2", WindowEvent::Find);
    front_.TypePattern("needle");
    ASSERT_TRUE(front_.TicksWanted);
    front_.TicksWanted = front_.Logic->FindTick();
    EXPECT_TRUE(front_.TicksWanted);
    EXPECT_EQ(Selected("Memo2"), 100u);
    EXPECT_EQ(front_.FindStatus, "1 / 1 件");

    front_.Carets["Memo2"] = size;
    front_.Raise("Button12", WindowEvent::Click);
    EXPECT_EQ(Selected("Memo2"), 100u);
    front_.RunFindTicks();
    EXPECT_EQ(Selected("Memo2"), late);
    EXPECT_EQ(front_.FindStatus, "2 / 2 件");
}

// A pattern the engine refuses says why, in red, and searches nothing; next does nothing.
TEST_F(WindowLogicFindTest, InvalidPatternSaysWhyAndSearchesNothing) {
    front_.Boxes[OutputBox::Output].Text = "(a) (b)";
    front_.Raise("Memo2", WindowEvent::Find);
    front_.Check("CheckBox7", true);
    front_.TypePattern("(");
    front_.RunFindTicks();
    EXPECT_TRUE(front_.FindStatusError);
    EXPECT_FALSE(front_.FindStatus.empty());
    front_.Raise("Button13", WindowEvent::Click);
    front_.RunFindTicks();
    EXPECT_TRUE(front_.Selected.empty());
    EXPECT_TRUE(front_.Logic->FindMatchesIn("Memo2", 0, 7).empty());
    // A valid expression finds; without the option the same text is a literal again.
    front_.TypePattern("\\([ab]\\)");
    front_.RunFindTicks();
    EXPECT_FALSE(front_.FindStatusError);
    EXPECT_EQ(front_.FindStatus, "1 / 2 件");
    EXPECT_EQ(front_.Selected["Memo2"].second, 3u);
    front_.TypePattern("(");
    front_.Check("CheckBox7", false);
    front_.RunFindTicks();
    EXPECT_FALSE(front_.FindStatusError);
    EXPECT_EQ(front_.FindStatus, "1 / 2 件");
}

// The standard-input box is searched over its own text, kept in step as it is edited.
TEST_F(WindowLogicFindTest, InputBoxFollowsItsEdits) {
    front_.Input = "one two";
    Find("Memo1", "two");
    EXPECT_EQ(front_.FindStatus, "1 / 1 件");
    EXPECT_EQ(Selected("Memo1"), 4u);
    ASSERT_TRUE(front_.EditBox("Memo1", "two two two"));
    front_.RunFindTicks();
    EXPECT_EQ(front_.FindStatus, "3 件");
}

// A run's output is searched as it arrives: the first match is selected while the job
// still runs, and the count follows the output to its end.
TEST_F(WindowLogicFindTest, OutputIsSearchedAsItArrives) {
    CurrentFolderKeeper folderKeeper;
    TemporaryFolder folder;
    const std::string go = folder / "go";
    front_.SetText(SettingKey::ExeFile, HELPER_WRITE_STREAMS);
    // "hit\n", then after `go` exists "xx hit\nhit\n".
    front_.SetText(SettingKey::Para, "outhex=6869740a wait=" + go +
                                         " outhex=78782068697"
                                         "40a6869740a");
    front_.SetText(SettingKey::Folder, folder.Path());
    Find("Memo2", "hit");
    std::string statusWhileRunning;
    std::string selectedWhileRunning;
    front_.WhileRunning = [&] {
        if (!selectedWhileRunning.empty() || front_.Selected.count("Memo2") == 0)
            return;
        statusWhileRunning = front_.FindStatus;
        selectedWhileRunning = std::to_string(Selected("Memo2"));
        WriteWholeFile(go, "");
    };
    front_.Raise("Button7", WindowEvent::Click);
    front_.RunFindTicks();
    EXPECT_EQ(selectedWhileRunning, "0");
    EXPECT_EQ(statusWhileRunning, "1 / 1 件");
    EXPECT_EQ(front_.Boxes[OutputBox::Output].Text, "hit\nxx hit\nhit\n");
    // The box's text was handed over at the end: searched again, nothing selected anew.
    EXPECT_EQ(front_.FindStatus, "3 件");
    EXPECT_TRUE(front_.Errors.empty());
}

// The filter shows the lines that hold a match, each after its number, over a capture
// spilled to its file, and follows it as it grows; a line is shown once however many
// matches it holds.
TEST_F(WindowLogicFindTest, FilterShowsNumberedLinesOfAGrowingSpilledCapture) {
    auto capture = std::make_shared<OutputCapture>(4096);
    std::string expected;
    const auto append = [&](std::size_t from, std::size_t to) {
        for (std::size_t line = from; line <= to; ++line) {
            std::string text = "line " + std::to_string(line);
            if (line % 997 == 0) {
                text += " needle needle";
                expected += std::to_string(line) + ":" + text + "\n";
            }
            text += "\n";
            capture->Append(text.data(), text.size());
        }
    };
    append(1, 20000);
    ASSERT_TRUE(capture->Spilled());
    front_.BeginLive(OutputBox::Output, capture);
    front_.LiveUpdate(OutputBox::Output);
    front_.Raise("Memo2", WindowEvent::Find);
    front_.Check("CheckBox8", true);
    front_.TypePattern("needle");
    front_.RunFindTicks();
    EXPECT_EQ(front_.FilterText("Memo2"), expected);
    EXPECT_EQ(front_.FindStatus, "40 件");

    // More output: the filter goes on; a line that has not ended yet shows as it grows.
    append(20001, 30000);
    capture->Append("last needle", 11);
    front_.LiveUpdate(OutputBox::Output);
    front_.TicksWanted = true;
    front_.RunFindTicks();
    EXPECT_EQ(front_.FilterText("Memo2"), expected + "30001:last needle");
    capture->Append(" end\n", 5);
    capture->Finish();
    front_.EndLive(OutputBox::Output);
    front_.RunFindTicks();
    EXPECT_EQ(front_.FilterText("Memo2"), expected + "30001:last needle end\n");
    EXPECT_EQ(front_.FindStatus, "61 件");
}

// Off, the box shows its whole text again at the line the caret was on in the filter;
// while the filter shows the box cannot be edited, and closing the bar ends the filter.
TEST_F(WindowLogicFindTest, FilterOffComesBackAtTheSameLine) {
    const std::string text = "a\nb hit\nc\nd hit\ne hit hit\n";
    front_.Boxes[OutputBox::Output].Text = text;
    front_.Raise("Memo2", WindowEvent::Find);
    front_.TypePattern("hit");
    front_.Check("CheckBox8", true);
    front_.RunFindTicks();
    const std::string filtered = "2:b hit\n4:d hit\n5:e hit hit\n";
    ASSERT_EQ(front_.FilterText("Memo2"), filtered);
    EXPECT_FALSE(front_.EditBox("Memo2", "changed"));
    EXPECT_TRUE(front_.Logic->FindMatchesIn("Memo2", 0, text.size()).empty());

    const struct {
        std::size_t filterCaret;
        std::size_t caret;
    } cases[] = {
        {filtered.find("4:") + 3, text.find("d hit")}, // within a line
        {filtered.find("5:"), text.find("e hit")},     // at a line's start
        {0, text.find("b hit")},
        {filtered.size(), text.find("e hit")}, // at the end, after the last line break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filterCaret);
        front_.Check("CheckBox8", true);
        front_.RunFindTicks();
        ASSERT_TRUE(front_.Filters.count("Memo2"));
        front_.FilterCarets["Memo2"] = c.filterCaret;
        front_.Check("CheckBox8", false);
        EXPECT_EQ(front_.Filters.count("Memo2"), 0u);
        EXPECT_EQ(front_.Carets["Memo2"], c.caret);
    }
    EXPECT_TRUE(front_.EditBox("Memo2", text + "f hit\n"));

    // Closing the bar ends the filter too; the check stays for the next time.
    front_.Check("CheckBox8", true);
    front_.RunFindTicks();
    front_.Raise("Button14", WindowEvent::Click);
    EXPECT_EQ(front_.Filters.count("Memo2"), 0u);
    EXPECT_TRUE(front_.EditBox("Memo2", text));
    front_.Raise("Memo2", WindowEvent::Find);
    front_.RunFindTicks();
    EXPECT_EQ(front_.FilterText("Memo2"), filtered);
}

} // namespace
