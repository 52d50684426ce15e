#pragma once
// The links of a line of an output box as the boxes draw them: byte ranges of the line,
// in order. Finding them asks the file system, so a box keeps what it found per line text
// (LinkCache) and a repaint does not look again.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct LinkSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

using LineLinks = std::function<std::vector<LinkSpan>(const std::string& line)>;

// Whether one of `spans` holds the byte `inLine`.
bool InLink(const std::vector<LinkSpan>& spans, std::size_t inLine);

class LinkCache {
  public:
    using Finder = std::function<std::vector<LinkSpan>(const std::string& line)>;

    // The links of `line`, found by `find` the first time the line is asked for under
    // `context` (what the links depend on besides the line: the working folder and the
    // file fields); a new context forgets what was found.
    const std::vector<LinkSpan>& Links(const std::string& line, const std::string& context,
                                       const Finder& find);
    // Forgets what was found (a new run: files may have come or gone).
    void Clear() { lines_.clear(); }

    // Lines kept at most; beyond, the cache starts again (a screen holds far fewer).
    static constexpr std::size_t kMaxLines = 4096;

  private:
    std::string context_;
    std::unordered_map<std::string, std::vector<LinkSpan>> lines_;
};
