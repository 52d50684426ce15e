// Both output streams handed over in the order the child wrote them, however busy the
// caller is, and a flood read faster than the caller takes it held to a bounded amount.
#include "ConsoleRedirect.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string WriteStreams() {
#ifdef _WIN32
    return "\"" + HelperProgram("write_streams") + "\"";
#else
    return HELPER_WRITE_STREAMS;
#endif
}

using Clock = std::chrono::steady_clock;

struct Delivery {
    std::vector<std::string> lines; // "out K" / "err K", in the order handed over
    std::string pending[2];         // a stream's line not yet ended
    Clock::time_point last{};
    bool timesInOrder = true;

    void Take(int stream, const char* data, std::size_t size) {
        pending[stream].append(data, size);
        std::size_t end;
        while ((end = pending[stream].find('\n')) != std::string::npos) {
            lines.push_back(pending[stream].substr(0, end));
            pending[stream].erase(0, end + 1);
        }
    }
    void TakeAt(int stream, const char* data, std::size_t size, Clock::time_point at) {
        timesInOrder = timesInOrder && at >= last;
        last = at;
        Take(stream, data, size);
    }
};

// The caller's thread is held up 20 ms now and then, as a busy window is: longer than
// the child's pauses, so a runner reading both pipes from that thread finds both
// streams' lines waiting at once and loses their order (most lines then stand out of
// their written place: 1,290 to 1,360 of the 2,000 when the runner read both pipes on
// the caller's thread, on any machine). The readers are not held up by the caller; only
// the system can hold up a reader past the other stream's next line. On an idle machine
// no line is out of place; on this shared two-core machine at a load average of 11, up
// to 78 of the 2,000 were (532 with a Wine test run beside it), and under Wine, whose
// pipes wake a reader through its server, 264 to 754 while other builds and tests ran:
// half of them is the bound.
TEST(StreamOrderTest, AlternateWritesArriveInTheOrderWritten) {
    constexpr int kPairs = 1000;
    std::vector<std::string> written;
    for (int k = 0; k < kPairs; ++k) {
        written.push_back("out " + std::to_string(k));
        written.push_back("err " + std::to_string(k));
    }
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed sinks" : "plain sinks");
        Delivery delivery;
        RunHooks hooks;
        if (timed) {
            hooks.OnOutputAt = [&](const char* data, std::size_t size, Clock::time_point at) {
                delivery.TakeAt(0, data, size, at);
            };
            hooks.OnErrorAt = [&](const char* data, std::size_t size, Clock::time_point at) {
                delivery.TakeAt(1, data, size, at);
            };
        } else {
            hooks.OnOutput = [&](const char* data, std::size_t size) {
                delivery.Take(0, data, size);
            };
            hooks.OnError = [&](const char* data, std::size_t size) {
                delivery.Take(1, data, size);
            };
        }
        int calls = 0;
        hooks.ProcessMessages = [&] {
            if (++calls % 4 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        std::string output, error;
        RunResult result;
        RunRedirected(WriteStreams() + " alternate=" + std::to_string(kPairs) + ",2", "", output,
                      error, hooks, &result);
        EXPECT_EQ(result.ExitStatus, 0);
        ASSERT_EQ(delivery.lines.size(), written.size());
        std::size_t outOfPlace = 0;
        int next[2] = {0, 0};
        for (std::size_t i = 0; i < written.size(); ++i) {
            outOfPlace += delivery.lines[i] != written[i];
            // Each stream's own lines always come in their order.
            const int stream = delivery.lines[i].rfind("err", 0) == 0;
            ASSERT_EQ(delivery.lines[i],
                      (stream ? "err " : "out ") + std::to_string(next[stream]++));
        }
        // Kept in the test's XML report (--gtest_output=xml), to see how often order held.
        RecordProperty(timed ? "OutOfPlaceTimed" : "OutOfPlacePlain", static_cast<int>(outOfPlace));
        EXPECT_LE(outOfPlace, written.size() / 2);
        EXPECT_TRUE(delivery.timesInOrder);
    }
}

// A child writing 1 GiB (under Wine 128 MiB) while the caller takes its time: the readers wait for
// room, so the output held between them and the caller stays within a few MiB, and none is lost.
TEST(StreamOrderTest, AFloodHeldUpByASlowCallerStaysBounded) {
#ifdef _WIN32
    // Wine's pipes carry about 30 MiB/s here: 128 MiB is still 32 times the bound.
    constexpr unsigned long long kSize = 128ull << 20;
#else
    constexpr unsigned long long kSize = 1ull << 30;
#endif
    unsigned long long received[2] = {0, 0};
    RunHooks hooks;
    hooks.OnOutput = [&](const char*, std::size_t size) { received[0] += size; };
    hooks.OnErrorAt = [&](const char*, std::size_t size, Clock::time_point) {
        received[1] += size;
    };
    // Now and then the caller is busy for 100 ms: a reader that did not wait would read
    // tens of MiB meanwhile.
    int calls = 0;
    hooks.ProcessMessages = [&] {
        if (++calls % 8 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    std::string output, error;
    RunResult result;
    RunRedirected(WriteStreams() + " out=" + std::to_string(kSize) + " err=1000000", "", output,
                  error, hooks, &result);
    EXPECT_EQ(received[0], kSize);
    EXPECT_EQ(received[1], 1000000u);
    EXPECT_LE(result.MostBytesHeld, std::size_t(8) << 20);
    EXPECT_GT(result.MostBytesHeld, 0u);
}

} // namespace
