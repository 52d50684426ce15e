// The line diff on real files: a table of small cases written exactly, cancel, and seeded
// random pairs whose written diff, applied to the left file, gives the right file.
#include "LineDiff.h"
#include "LineEditScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test gets its own temporary folder; Diff writes both texts under fixed names there and
// diffs them into one result file, using the cancel_ flag a test may set beforehand.
class LineDiffTest : public ::testing::Test {
  protected:
    // Overwrites both input files on every call, so a loop can call Diff once per case and then
    // read the same result file.
    LineDiffResult Diff(const std::string& left, const std::string& right) {
        WriteWholeFile(LeftFile(), left);
        WriteWholeFile(RightFile(), right);
        return WriteLineDiff(LeftFile(), RightFile(), ResultFile(), cancel_);
    }
    std::string LeftFile() const { return folder_ / "left.txt"; }
    std::string RightFile() const { return folder_ / "right.txt"; }
    std::string ResultFile() const { return folder_ / "result.diff"; }
    // Built from the same paths that Diff passes, so expected output matches the two header lines
    // exactly.
    std::string Header() const { return "--- " + LeftFile() + "\n+++ " + RightFile() + "\n"; }

    TemporaryFolder folder_;
    std::atomic<bool> cancel_{false};
};

// Splits text into lines that keep their own break: "a\nb" gives {"a\n", "b"}, "a\n" gives only
// {"a\n"}, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

// Applies a unified diff to `left`; fails the test where the diff does not fit it.
std::string ApplyDiff(const std::string& left, const std::string& diff) {
    const std::vector<std::string> from = Lines(left);
    std::vector<std::string> hunkLines = Lines(diff);
    std::string result;
    std::size_t next = 0; // the next line of `from` not yet taken
    std::string* lastTaken = nullptr;
    // A context or added line is held in `kept` and appended only once the next diff line shows no
    // mark follows it; `dropped` holds a removed line only so the mark has something to act on.
    std::string kept, dropped;
    // Starts at 2 to skip the "---" and "+++" header lines.
    for (std::size_t i = 2; i < hunkLines.size(); ++i) {
        const std::string& line = hunkLines[i];
        if (line.rfind("@@ -", 0) == 0) {
            result += kept;
            kept.clear();
            // stoull stops at the comma, so "@@ -2,7 +2,7 @@" gives start 2; line.find(',') finds
            // the left side's comma, giving count 7.
            const std::size_t start = std::stoull(line.substr(4));
            const std::size_t count = std::stoull(line.substr(line.find(',') + 1));
            // A start is 1-based unless the count is 0, where it names the line before the hunk:
            // "@@ -2,7" gives index 1, "@@ -0,0" gives 0.
            const std::size_t first = count == 0 ? start : start - 1;
            // Hunks must move forward through the left file; the loop then copies the untouched
            // lines before this one.
            EXPECT_GE(first, next) << line;
            for (; next < first; ++next)
                result += from.at(next);
            continue;
        }
        if (line == "\\ No newline at end of file\n") {
            EXPECT_TRUE(lastTaken != nullptr && !lastTaken->empty() && lastTaken->back() == '\n');
            if (lastTaken)
                lastTaken->pop_back();
            continue;
        }
        std::string body = line.substr(1);
        // The previously held line is now known to be whole, so it goes out before this one is
        // held.
        if (line[0] == '+') {
            result += kept;
            kept = body;
            lastTaken = &kept;
            continue;
        }
        // ' ' and '-' take the left file's next line, which the text must match (its line
        // break may be taken back by the mark that follows).
        result += kept;
        kept.clear();
        // at() throws where the diff reaches past the left file's end.
        const std::string& expected = from.at(next++);
        // A left line without a break is written with one and then the mark: "-b\n" followed by
        // the mark must match "b".
        const bool unended =
            i + 1 < hunkLines.size() && hunkLines[i + 1] == "\\ No newline at end of file\n";
        EXPECT_EQ(unended ? body.substr(0, body.size() - 1) : body, expected);
        if (line[0] == ' ') {
            kept = body;
            lastTaken = &kept;
        } else {
            dropped = body;
            lastTaken = &dropped;
        }
    }
    // Flushes the last held line, then copies the left lines after the last hunk.
    result += kept;
    for (; next < from.size(); ++next)
        result += from[next];
    return result;
}

TEST_F(LineDiffTest, SmallCasesAreWrittenAsUnifiedHunks) {
    struct Case {
        const char* Name;
        std::string Left, Right, Hunks;
        std::uint64_t Added, Removed;
    };
    std::string numbers, changed, apart, apartChanged;
    for (int i = 1; i <= 9; ++i) {
        numbers += std::to_string(i) + "\n";
        changed += (i == 5 ? std::string("X") : std::to_string(i)) + "\n";
    }
    for (int i = 1; i <= 20; ++i) {
        apart += std::to_string(i) + "\n";
        apartChanged += (i == 2 ? "A" : i == 18 ? "B" : std::to_string(i)) + "\n";
    }
    const Case cases[] = {
        {"both empty", "", "", "", 0, 0},
        {"identical", "a\nb\n", "a\nb\n", "", 0, 0},
        {"identical without a last line break", "a\nb", "a\nb", "", 0, 0},
        {"left empty", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n", 2, 0},
        {"right empty", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n", 0, 2},
        {"insert at the start", "b\nc\n", "a\nb\nc\n", "@@ -1,2 +1,3 @@\n+a\n b\n c\n", 1, 0},
        {"insert at the end", "a\nb\n", "a\nb\nc\n", "@@ -1,2 +1,3 @@\n a\n b\n+c\n", 1, 0},
        {"delete at the start", "a\nb\nc\n", "b\nc\n", "@@ -1,3 +1,2 @@\n-a\n b\n c\n", 0, 1},
        {"delete at the end", "a\nb\nc\n", "a\nb\n", "@@ -1,3 +1,2 @@\n a\n b\n-c\n", 0, 1},
        {"a change in the middle", numbers, changed,
         "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n", 1, 1},
        {"changes far apart", apart, apartChanged,
         "@@ -1,5 +1,5 @@\n 1\n-2\n+A\n 3\n 4\n 5\n"
         "@@ -15,6 +15,6 @@\n 15\n 16\n 17\n-18\n+B\n 19\n 20\n",
         2, 2},
        {"no last line break on either side", "a\nb", "a\nc",
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
         "\\ No newline at end of file\n",
         1, 1},
        {"a last line break added", "a", "a\n",
         "@@ -1,1 +1,1 @@\n-a\n\\ No newline at end of file\n+a\n", 1, 1},
        {"unchanged last line without a break as context", "x\na", "y\na",
         "@@ -1,2 +1,2 @@\n-x\n+y\n a\n\\ No newline at end of file\n", 1, 1},
        {"CR LF against LF", "a\r\nb\n", "a\nb\n", "@@ -1,2 +1,2 @@\n-a\r\n+a\n b\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const LineDiffResult result = Diff(c.Left, c.Right);
        ASSERT_TRUE(result.Ok) << result.Error;
        // An identical pair must leave the result file empty, with no header.
        EXPECT_EQ(result.Identical, c.Hunks.empty());
        EXPECT_EQ(result.Added, c.Added);
        EXPECT_EQ(result.Removed, c.Removed);
        EXPECT_EQ(ReadWholeFile(ResultFile()), c.Hunks.empty() ? "" : Header() + c.Hunks);
    }
}

TEST_F(LineDiffTest, ACancelledDiffLeavesNoResultAndAMissingFileIsAnError) {
    // Cancel is set before the diff starts, so no result file may appear.
    cancel_ = true;
    const LineDiffResult cancelled = Diff("a\n", "b\n");
    EXPECT_FALSE(cancelled.Ok);
    EXPECT_NE(cancelled.Error, "");
    EXPECT_FALSE(std::filesystem::exists(ResultFile()));

    cancel_ = false;
    const LineDiffResult missing =
        WriteLineDiff(folder_ / "missing", RightFile(), ResultFile(), cancel_);
    EXPECT_FALSE(missing.Ok);
    // The error text must name the missing file's path.
    EXPECT_NE(missing.Error.find(folder_ / "missing"), std::string::npos) << missing.Error;
}

// Random texts over few different lines (so that most lines match somewhere), with random
// edits, CR LF lines and unended last lines.
std::string RandomText(std::mt19937& random, std::size_t lines) {
    // "a\n" and "a\r\n" differ only in CR, and "\n" is an empty line, so matching must compare
    // whole bytes.
    static const char* const pool[] = {"a\n", "b\n", "c\n", "a\r\n", "dd\n", "\n", "e e\n"};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += pool[random() % 7];
    // One text in three loses its final break, leaving an unended last line.
    if (!text.empty() && random() % 3 == 0)
        text.pop_back();
    return text;
}

std::string Edited(std::mt19937& random, const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    // Up to 11 edits; `at` runs to lines.size() so an insert can append, while erase and change
    // skip that position.
    const std::size_t edits = random() % 12;
    for (std::size_t e = 0; e < edits; ++e) {
        const std::size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
        switch (random() % 3) {
        case 0:
            // The inserted text may lack its final break, so joining merges it with the line after
            // it.
            lines.insert(lines.begin() + long(at), RandomText(random, 1 + random() % 3));
            break;
        case 1:
            if (at < lines.size())
                lines.erase(lines.begin() + long(at));
            break;
        default:
            if (at < lines.size())
                lines[at] = "changed " + std::to_string(e) + "\n";
        }
    }
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    // One time in four the last byte is dropped.
    if (!joined.empty() && random() % 4 == 0)
        joined.pop_back();
    return joined;
}

TEST_F(LineDiffTest, RandomDiffsAppliedToTheLeftGiveTheRight) {
    // A fixed seed keeps every round reproducible; every fifth round pairs unrelated texts instead
    // of an edited copy.
    std::mt19937 random(20261216);
    for (int round = 0; round < 200; ++round) {
        const std::string left = RandomText(random, random() % 40);
        const std::string right =
            round % 5 == 0 ? RandomText(random, random() % 40) : Edited(random, left);
        SCOPED_TRACE("round " + std::to_string(round));
        const LineDiffResult result = Diff(left, right);
        ASSERT_TRUE(result.Ok) << result.Error;
        const std::string diff = ReadWholeFile(ResultFile());
        EXPECT_EQ(result.Identical, left == right);
        if (left == right)
            continue;
        EXPECT_EQ(ApplyDiff(left, diff), right) << diff;
        std::uint64_t added = 0, removed = 0;
        const std::vector<std::string> lines = Lines(diff);
        // Counting from index 2 keeps "---" and "+++" from counting as removed or added lines.
        for (std::size_t i = 2; i < lines.size(); ++i) {
            added += lines[i][0] == '+';
            removed += lines[i][0] == '-';
        }
        EXPECT_EQ(result.Added, added);
        EXPECT_EQ(result.Removed, removed);
    }
}

// Past its bounds the search gives the middle whole: still a script that turns the left
// side into the right, however small the bounds.
TEST(LineEditScriptTest, EveryBoundGivesACorrectScript) {
    std::mt19937 random(7);
    const std::atomic<bool> cancel{false};
    for (const EditScriptBounds bounds :
         {EditScriptBounds{}, EditScriptBounds{2, 1000000}, EditScriptBounds{1000, 5}}) {
        for (int round = 0; round < 200; ++round) {
            // Left holds 0 to 29 values over 0..3; inserts may add 4, a value absent from the
            // left.
            std::vector<std::uint64_t> left(random() % 30), right;
            for (std::uint64_t& line : left)
                line = random() % 4;
            right = left;
            for (int e = int(random() % 8); e > 0; --e) {
                // `at` stays below size, so inserts go before an existing element except into an
                // empty vector.
                const std::size_t at = right.empty() ? 0 : random() % right.size();
                if (random() % 2 && !right.empty())
                    right.erase(right.begin() + long(at));
                else
                    right.insert(right.begin() + long(at), random() % 5);
            }
            std::vector<std::uint64_t> rebuilt;
            std::uint64_t x = 0;
            // Rebuilds the right side from the script: copy untouched left values up to each
            // block, check the block's right start equals what has been built so far, take its
            // right span and skip its left span.
            for (const DiffBlock& block : LineEditScript(left, right, cancel, bounds)) {
                ASSERT_GE(block.LeftStart, x);
                for (; x < block.LeftStart; ++x)
                    rebuilt.push_back(left[x]);
                ASSERT_EQ(block.RightStart, rebuilt.size());
                rebuilt.insert(rebuilt.end(), right.begin() + long(block.RightStart),
                               right.begin() + long(block.RightStart + block.RightCount));
                x += block.LeftCount;
            }
            for (; x < left.size(); ++x)
                rebuilt.push_back(left[x]);
            ASSERT_EQ(rebuilt, right);
        }
    }
}

} // namespace
