// Many runs in one process, of every kind that ends differently, leave no descriptor
// open and no child process behind (running or unreaped).
#include "ConsoleRedirect.h"
#include "TestSupport.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// Helper paths come from build-time macros.
const std::string kWriteStreams = HELPER_WRITE_STREAMS;
const std::string kExitWith = HELPER_EXIT_WITH;
// 6 kinds times 60 rounds gives 360 runs.
constexpr int kRounds = 60; // each round runs every kind once: 360 runs in all

// True when this process has no child at all, neither running nor waiting to be reaped.
bool HasNoChildren() {
    // With WNOHANG, waitpid returns 0 while a child runs and a pid when it reaps an ended one.
    // Only with no child at all does it fail with ECHILD.
    return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

struct RunKind {
    const char* name;
    std::function<void()> run;
};

std::vector<RunKind> Kinds() {
    return {
        {"both streams and input",
         [] {
             std::string output, error;
             RunRedirected(kWriteStreams + " out=70000 err=300 read", "input", output, error);
             EXPECT_EQ(output.size(), 70000u);
             // The child writes 300 pattern bytes to error, then reports reading 5, the length of
             // "input".
             EXPECT_EQ(error, Pattern(300) + "5\n");
         }},
        {"streams to sinks, messages dispatched",
         [] {
             std::size_t received = 0;
             RunHooks hooks;
             // The empty hook still makes the runner take its message-dispatch path.
             hooks.ProcessMessages = [] {};
             hooks.OnOutput = [&](const char*, std::size_t size) { received += size; };
             // One sink serves both streams, so received sums 5,000 + 5,000.
             hooks.OnError = hooks.OnOutput;
             std::string output, error;
             RunRedirected(kWriteStreams + " out=5000 err=5000", "", output, error, hooks);
             EXPECT_EQ(received, 10000u);
         }},
        {"program that does not exist",
         [] {
             std::string output, error;
             EXPECT_THROW(RunRedirected("/nonexistent/velbrask-soak", "", output, error), EOSError);
         }},
        {"child ended by a signal",
         [] {
             std::string output, error;
             RunResult result;
             RunRedirected(kExitWith + " signal 9", "", output, error, {}, &result);
             // A child ended by signal 9 reports 128 + 9 = 137.
             EXPECT_EQ(result.ExitStatus, 128 + 9);
         }},
        {"job stopped while it runs",
         [] {
             RunHooks hooks;
             // The stop is asked for at the first poll, long before the 60-second sleep ends.
             hooks.StopRequested = [] { return SIGTERM; };
             std::string output, error;
             RunResult result;
             RunRedirected(kWriteStreams + " sleep=60000", "", output, error, hooks, &result);
             EXPECT_TRUE(result.Stopped);
         }},
        {"run abandoned by a throwing hook",
         [] {
             RunHooks hooks;
             hooks.ProcessMessages = [] { throw std::runtime_error("stop"); };
             std::string output, error;
             EXPECT_THROW(RunRedirected(kWriteStreams + " sleep=10000", "", output, error, hooks),
                          std::runtime_error);
         }},
    };
}

TEST(SoakTest, DescriptorsAndChildrenStayFlatOverManyRuns) {
    // A child left by an earlier test would make every round's check fail, so the start is checked
    // first.
    ASSERT_TRUE(HasNoChildren());
    const int descriptorsBefore = OpenDescriptorCount();
    const std::vector<RunKind> kinds = Kinds();
    for (int round = 0; round < kRounds; ++round) {
        for (const RunKind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            kind.run();
            // Checking after every single run ties a leaked descriptor or child to one kind and
            // round.
            ASSERT_EQ(OpenDescriptorCount(), descriptorsBefore) << "round " << round;
            ASSERT_TRUE(HasNoChildren()) << "round " << round;
        }
    }
}

} // namespace
