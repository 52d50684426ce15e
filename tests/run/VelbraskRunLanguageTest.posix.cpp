// velbrask-run speaks the user's language: Japanese under a ja_* locale, English otherwise,
// chosen by LC_ALL, LC_MESSAGES and LANG in that order, as the C library does.
#include "TempFolder.h"
#include "TestSupport.h"
#include "VelbraskRunSupport.posix.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The three locale variables for one case; nullopt leaves the variable unset.
struct Locale {
    // Each field is independent: an empty string sets the variable to an empty value, which is not
    // the same as nullopt, and the "empty LC_ALL skipped" case depends on that difference.
    std::optional<std::string> all, messages, lang;
};

// Sets the variables for the processes started while it lives, and restores them after.
class LocaleScope {
  public:
    // The three variables are saved and set in this order, so saved_ holds one entry per name with
    // the value it had before the scope.
    explicit LocaleScope(const Locale& locale) {
        Set("LC_ALL", locale.all);
        Set("LC_MESSAGES", locale.messages);
        Set("LANG", locale.lang);
    }
    ~LocaleScope() {
        // Restoring in reverse means that if a name had been saved twice, its earliest saved value
        // (the one before the scope) would be the last one written.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    void Set(const char* name, const std::optional<std::string>& value) {
        // The old value is copied into a std::string before setenv runs, because a later setenv or
        // unsetenv may overwrite the text that getenv points to.
        const char* old = std::getenv(name);
        // An unset variable is saved as nullopt, so the destructor unsets it again rather than
        // leaving it set to an empty value.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// velbrask-run's standard error (or output) for `arguments`, with `output` -1 when its
// standard output is to be closed.
std::string ErrorOf(const std::vector<std::string>& arguments, const TempFolder& folder,
                    bool closeOutput = false, bool wantOutput = false) {
    const std::string outPath = folder / "out", errPath = folder / "err";
    // Standard input comes from /dev/null, so velbrask-run never waits on the test's own input.
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The exit status is waited for but ignored; only the text is compared. The descriptors are
    // O_CLOEXEC, so only their copies on 0, 1 and 2 reach velbrask-run.
    ExitStatusOf(StartVelbraskRun(arguments, folder.Path(), in, closeOutput ? -1 : out, err));
    for (int fd : {in, out, err})
        ::close(fd);
    // --help writes its usage text to standard output, which is why callers pass wantOutput for
    // it.
    return ReadBytes(wantOutput ? outPath : errPath);
}

TEST(VelbraskRunLanguage, MessagesFollowTheLocale) {
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_WRITE_FOREVER));
    struct Case {
        const char* name;
        Locale locale;
        bool japanese;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty value counts as unset. For example,
    // {"", {}, "ja_JP.UTF-8"} falls through to LANG and gives Japanese. "nothing set" leaves all
    // three unset and gives English.
    const Case cases[] = {
        {"LANG=ja_JP.UTF-8", {{}, {}, "ja_JP.UTF-8"}, true},
        {"LANG=en_US.UTF-8", {{}, {}, "en_US.UTF-8"}, false},
        {"LANG=C", {{}, {}, "C"}, false},
        {"nothing set", {}, false},
        {"LC_ALL=C over LANG=ja_JP.UTF-8", {"C", {}, "ja_JP.UTF-8"}, false},
        {"LC_MESSAGES=ja_JP.UTF-8 over LANG=C", {{}, "ja_JP.UTF-8", "C"}, true},
        {"LC_ALL=ja_JP.UTF-8 over LC_MESSAGES=C", {"ja_JP.UTF-8", "C", {}}, true},
        {"empty LC_ALL skipped", {"", {}, "ja_JP.UTF-8"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scope ends with each iteration, so every case starts again from the test's own
        // environment.
        const LocaleScope scope(c.locale);
        // Usage, a job-file error, an option error and a write error.
        const std::string usage = ErrorOf({"--help"}, folder, false, true);
        // absent.ini is relative, and velbrask-run is started in folder, so this file name does
        // not exist there.
        const std::string missing = ErrorOf({"absent.ini"}, folder);
        const std::string option = ErrorOf({"--timeout"}, folder);
        // Standard output is closed when velbrask-run starts, so the forever-writing job's output
        // cannot go anywhere, and velbrask-run reports that.
        const std::string write = ErrorOf({job}, folder, true);
        if (c.japanese) {
            // rfind(…, 0) == 0 checks only that the text starts with this prefix. The rest of the
            // usage text, and the OS reason after the missing-file prefix, are not fixed.
            EXPECT_EQ(usage.rfind("使い方: velbrask-run", 0), 0u) << usage;
            EXPECT_EQ(missing.rfind("velbrask-run: ジョブファイル absent.ini を読めません: ", 0),
                      0u)
                << missing;
            EXPECT_EQ(option, "velbrask-run: --timeout には秒数を指定してください\n"
                              "詳しくは 'velbrask-run --help' をご覧ください。\n");
            EXPECT_EQ(write, "velbrask-run: 標準出力に書き込めません: velbrask-run "
                             "の開始時に閉じられていました\n");
        } else {
            EXPECT_EQ(usage.rfind("Usage: velbrask-run", 0), 0u) << usage;
            EXPECT_EQ(missing.rfind("velbrask-run: cannot read the job file absent.ini: ", 0), 0u)
                << missing;
            EXPECT_EQ(option, "velbrask-run: --timeout needs a number of seconds\n"
                              "Try 'velbrask-run --help'.\n");
            EXPECT_EQ(write, "velbrask-run: cannot write standard output: it was closed when "
                             "velbrask-run started\n");
        }
    }
}

} // namespace
