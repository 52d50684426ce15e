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
// streams' lines waiting at once and loses their order.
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
        for (std::size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(delivery.lines[i], written[i]) << "line " << i;
        EXPECT_TRUE(delivery.timesInOrder);
    }
}

// A child writing 1 GiB while the caller takes its time: the readers wait for room, so the
// output held between them and the caller stays within a few MiB, and none is lost.
TEST(StreamOrderTest, AFloodHeldUpByASlowCallerStaysBounded) {
    constexpr unsigned long long kGiB = 1ull << 30;
    unsigned long long received[2] = {0, 0};
    RunHooks hooks;
    hooks.OnOutput = [&](const char*, std::size_t size) { received[0] += size; };
    hooks.OnErrorAt = [&](const char*, std::size_t size, Clock::time_point) {
        received[1] += size;
    };
    hooks.ProcessMessages = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    std::string output, error;
    RunResult result;
    RunRedirected(WriteStreams() + " out=" + std::to_string(kGiB) + " err=1000000", "", output,
                  error, hooks, &result);
    EXPECT_EQ(received[0], kGiB);
    EXPECT_EQ(received[1], 1000000u);
    EXPECT_LE(result.MostBytesHeld, std::size_t(8) << 20);
    EXPECT_GT(result.MostBytesHeld, 0u);
}

} // namespace
