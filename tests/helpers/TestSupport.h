#pragma once
// Things the tests of several folders need, on every system (TestFiles.h has the file
// helpers): a temporary folder, an environment variable put back afterwards, the count
// of open descriptors or handles, and the helper programs. What differs between the
// systems is in TestSupport.posix.h or TestSupport.windows.h; the build names the one
// for its system in VELBRASK_TEST_SUPPORT_SYSTEM (tests/CMakeLists.txt).
#include "TestFiles.h"

#include VELBRASK_TEST_SUPPORT_SYSTEM

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

// A new, empty folder in the system's temporary folder, removed with its contents at the
// end. Path() has no trailing separator.
class TemporaryFolder {
  public:
    TemporaryFolder() : path_(MakeTemporaryFolder()) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + kPathSeparator + name; }

  private:
    std::string path_;
};

// Puts an environment variable back as it was when this was made.
class EnvironmentKeeper {
  public:
    explicit EnvironmentKeeper(std::string name) : name_(std::move(name)) {
        if (const char* value = std::getenv(name_.c_str()))
            value_ = value;
    }
    ~EnvironmentKeeper() { RestoreEnvironment(name_, value_ ? value_->c_str() : nullptr); }
    EnvironmentKeeper(const EnvironmentKeeper&) = delete;
    EnvironmentKeeper& operator=(const EnvironmentKeeper&) = delete;

  private:
    std::string name_;
    std::optional<std::string> value_;
};
