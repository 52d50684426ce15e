// The capture of a growing output: line breaks made uniform across chunk ends, and bytes
// beyond the memory limit in a temporary file that leaves no name behind, read back by
// offset. (A temporary folder that cannot take the file: OutputCaptureFailureTest.)
#include "OutputCapture.h"
#include "CaptureTestSupport.h"
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Feeds `text` in chunks of `chunk` bytes.
bool AppendInChunks(OutputCapture& capture, const std::string& text, std::size_t chunk) {
    bool kept = true;
    for (std::size_t at = 0; at < text.size(); at += chunk)
        kept = capture.Append(text.data() + at, std::min(chunk, text.size() - at)) && kept;
    return kept;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().string());
    return names;
}

} // namespace

struct LineBreakCase {
    std::vector<std::string> Chunks;
    std::string BeforeFinish;
    std::string AfterFinish;
};

class OutputCaptureLineBreaks : public testing::TestWithParam<LineBreakCase> {};

TEST_P(OutputCaptureLineBreaks, AreMadeUniformAcrossChunks) {
    const LineBreakCase& c = GetParam();
    OutputCapture capture;
    for (const std::string& chunk : c.Chunks)
        EXPECT_TRUE(capture.Append(chunk.data(), chunk.size()));
    EXPECT_EQ(Captured(capture), c.BeforeFinish);
    EXPECT_EQ(capture.Size(), c.BeforeFinish.size());
    capture.Finish();
    EXPECT_EQ(Captured(capture), c.AfterFinish);
    EXPECT_FALSE(capture.Spilled());
    EXPECT_EQ(capture.Error(), "");
}

// A job's raw capture keeps every byte as it came, in memory and spilled alike (at 2 bytes
// of memory every chunk crosses into the file).
TEST_P(OutputCaptureLineBreaks, AreKeptAsReceivedWhenAsked) {
    const LineBreakCase& c = GetParam();
    std::string received;
    for (const std::string& chunk : c.Chunks)
        received += chunk;
    for (const std::size_t memory : {OutputCapture::kDefaultMemoryLimit, std::size_t(2)}) {
        OutputCapture capture(memory, DefaultSpillLimits(), OutputCapture::LineBreaks::AsReceived);
        for (const std::string& chunk : c.Chunks)
            EXPECT_TRUE(capture.Append(chunk.data(), chunk.size()));
        EXPECT_EQ(Captured(capture), received);
        EXPECT_FALSE(capture.Finished());
        capture.Finish();
        EXPECT_TRUE(capture.Finished());
        EXPECT_EQ(Captured(capture), received) << "memory " << memory;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputCaptureLineBreaks,
    testing::Values(LineBreakCase{{"a\r\nb\rc\nd"}, "a\nb\nc\nd", "a\nb\nc\nd"},
                    LineBreakCase{{"a\r", "\nb"}, "a\nb", "a\nb"},
                    LineBreakCase{{"a\r", "b"}, "a\nb", "a\nb"}, LineBreakCase{{"a\r"}, "a", "a\n"},
                    LineBreakCase{{"a\r", "\r", "\n"}, "a\n\n", "a\n\n"},
                    LineBreakCase{{"\r\r\n\n"}, "\n\n\n", "\n\n\n"},
                    LineBreakCase{{"x\n\r"}, "x\n", "x\n\n"},
                    LineBreakCase{{"a\r", "", "\n"}, "a\n", "a\n"},
                    LineBreakCase{{std::string("\0\r", 2), std::string("\0", 1)},
                                  std::string("\0\n\0", 3),
                                  std::string("\0\n\0", 3)},
                    LineBreakCase{{}, "", ""}));

// Cut anywhere into two chunks, a text comes out as the one-piece rule makes it.
TEST(OutputCapture, EveryCutGivesTheSameText) {
    const std::string text = MixedText(300);
    const std::string expected = UniformLineBreaks(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        OutputCapture capture;
        capture.Append(text.data(), cut);
        capture.Append(text.data() + cut, text.size() - cut);
        capture.Finish();
        ASSERT_EQ(Captured(capture), expected) << "cut at " << cut;
    }
}

TEST(OutputCapture, StaysInMemoryUpToItsLimit) {
    CaptureFolder folder;
    OutputCapture capture(4096);
    const std::string text = Pattern(4096);
    EXPECT_TRUE(AppendInChunks(capture, text, 1000));
    EXPECT_FALSE(capture.Spilled());
    EXPECT_EQ(Captured(capture), UniformLineBreaks(text));
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

// Beyond the limit the bytes go to a temporary file that leaves no name behind once closed
// (none at all where the system can unlink an open file); a read by offset sees memory,
// file and the batch not yet written as one text.
TEST(OutputCapture, SpillsBeyondItsLimitIntoAFileThatLeavesNothingBehind) {
    CaptureFolder folder;
    {
        // Whatever the system opens once for a process's first temporary file stays out
        // of the count below.
        OutputCapture first(0);
        const std::string some = Pattern(4u << 20);
        first.Append(some.data(), some.size());
        std::string back(1, '?');
        first.Read(some.size() - 1, 1, back.data());
    }
    const int descriptors = OpenDescriptorCount();
    {
        const std::size_t limit = 10000;
        OutputCapture capture(limit);
        const std::string text = MixedText((3u << 20) + 12345);
        const std::string expected = UniformLineBreaks(text);
        EXPECT_TRUE(AppendInChunks(capture, text, 65537));
        capture.Finish();
        EXPECT_TRUE(capture.Spilled());
        EXPECT_EQ(capture.Error(), "");
        EXPECT_EQ(FilesIn(folder.Path()).size(), kOpenTemporaryFilesShowTheirNames ? 1u : 0u);
        EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
        ASSERT_EQ(capture.Size(), expected.size());
        EXPECT_EQ(Captured(capture), expected);
        const std::pair<std::size_t, std::size_t> reads[] = {
            {0, 1},           {limit - 5, 10},       {limit, 1},
            {limit + 1, 100}, {1u << 20, 5},         {expected.size() - 3, 3},
            {0, limit + 1},   {limit - 1, 2u << 20}, {expected.size(), 0},
        };
        for (const auto& [offset, size] : reads) {
            std::string part(size, '?');
            capture.Read(offset, size, part.data());
            EXPECT_EQ(part, expected.substr(offset, size)) << offset << "+" << size;
        }
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

// Bytes in memory are shown where they lie, and stay there while more arrive.
TEST(OutputCapture, PeekGivesTheBytesHeldInMemory) {
    CaptureFolder folder;
    OutputCapture capture(1000);
    const std::string text(1500, 'a');
    capture.Append(text.data(), 10);
    const char* first = capture.Peek(0, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first, 10), text.substr(0, 10));
    EXPECT_EQ(capture.Peek(5, 6), nullptr);
    capture.Append(text.data() + 10, 1490);
    EXPECT_EQ(capture.Peek(0, 1000), first);
    EXPECT_EQ(capture.Peek(990, 10), first + 990);
    EXPECT_EQ(capture.Peek(990, 11), nullptr);
    EXPECT_EQ(capture.Peek(1200, 1), nullptr);
}

// One thread appends while another reads what it has so far: every read sees the bytes
// in their places.
TEST(OutputCapture, IsReadWhileAnotherThreadAppends) {
    CaptureFolder folder;
    OutputCapture capture(1u << 20);
    std::string text = Pattern(8u << 20);
    std::replace(text.begin(), text.end(), '\r', 'r'); // every byte stays where it was
    std::atomic<bool> done{false};
    std::thread writer([&] {
        AppendInChunks(capture, text, 4096);
        done = true;
    });
    std::string tail(64, '\0');
    int reads = 0;
    bool allRight = true;
    while (!done || reads == 0) {
        const std::size_t size = capture.Size();
        if (size >= tail.size()) {
            capture.Read(size - tail.size(), tail.size(), tail.data());
            allRight = allRight && tail == text.substr(size - tail.size(), tail.size());
            ++reads;
        }
    }
    writer.join();
    EXPECT_TRUE(allRight);
    EXPECT_EQ(Captured(capture), text);
}

// An endless output stops at the temporary file's limits long before the disk is full:
// the file's own limit, and the room that must stay free in its folder, given here as
// more than any disk holds (as bytes, and as a share) so that the first batch for the
// file is refused. Every kept byte stays readable in order, nothing more is taken, and
// the reason names the limit and the folder.
TEST(OutputCapture, TemporaryFileStopsAtItsLimits) {
    const std::size_t memoryLimit = 1u << 20;
    struct Case {
        const char* name;
        SpillLimits limits;
        const char* reason;
    };
    std::vector<Case> cases(3);
    cases[0] = {"file limit", {}, "上限の 3 MiB に達しました"};
    cases[0].limits.FileLimit = 3u << 20;
    cases[1] = {"free bytes", {}, "の空き容量が"};
    cases[1].limits.MinimumFreeBytes = UINT64_MAX / 2;
    cases[2] = {"free share", {}, "の空き容量が"};
    cases[2].limits.MinimumFreeBytes = 0;
    cases[2].limits.MinimumFreePercent = 100;
    const std::string text = MixedText(16u << 20);
    const std::string expected = UniformLineBreaks(text);
    for (const Case& c : cases) {
        CaptureFolder folder;
        OutputCapture capture(memoryLimit, c.limits);
        bool refused = false;
        for (std::size_t at = 0; at < text.size() && !refused; at += 65536)
            refused = !capture.Append(text.data() + at, 65536);
        const std::size_t kept = capture.Size();
        EXPECT_TRUE(refused) << c.name;
        EXPECT_FALSE(capture.Append("more", 4)) << c.name;
        EXPECT_EQ(capture.Size(), kept) << c.name;
        EXPECT_NE(capture.Error().find(c.reason), std::string::npos) << capture.Error();
        const std::string folderName = std::filesystem::path(folder.Path()).filename().string();
        EXPECT_NE(capture.Error().find(folderName), std::string::npos) << capture.Error();
        EXPECT_GE(kept, memoryLimit) << c.name;
        EXPECT_LE(kept, memoryLimit + c.limits.FileLimit + (1u << 20) + 65536) << c.name;
        EXPECT_TRUE(Captured(capture) == expected.substr(0, kept)) << c.name;
    }
}
