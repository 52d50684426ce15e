#pragma once
// Which link candidates of the output name existing files, against the job's working
// folder. Each distinct path is looked up once until the folder changes or Forget()
// (a new run) clears what is known, so a screen of lines costs few system calls.
#include "OutputLinks.h"
#include "PathRules.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// A link in a line of output: the bytes it covers and where it leads.
struct OutputLink {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::string File; // the full name of an existing file
    long Line = 0;    // 0: none
    long Column = 0;  // 0: none
};

class LinkTargets {
  public:
    explicit LinkTargets(PathStyle style = HostPathStyle()) : style_(style) {}

    // Relative paths are taken against `folder` from now on; what was known about
    // them is forgotten when it is another folder.
    void UseFolder(const std::string& folder);
    // Forgets every answer (the files may have changed: a new run starts).
    void Forget();

    // The full name of the file `path` names (relative ones against the folder); empty
    // when it names nothing, a folder or something that is not a file.
    std::string ExistingFile(const std::string& path);

    // The links of `line`, from left to right, not overlapping.
    std::vector<OutputLink> Links(const std::string& line,
                                  const std::vector<std::string>& fieldNames = {});

    // How many times the file system was asked since this was made.
    std::size_t Lookups() const { return lookups_; }

  private:
    // Beyond this many answers the oldest are not worth their memory: all are dropped.
    static constexpr std::size_t kMaxKnown = 4096;
    PathStyle style_;
    std::string folder_;
    std::unordered_map<std::string, std::string> known_; // path as written -> full name
    std::size_t lookups_ = 0;
};

// Whether `fullName` names an existing regular file (not a folder), asked of the system.
bool IsExistingFile(const std::string& fullName);
