/*
 * Caches, per path as written, the full name of the existing file it names under the current
 * folder; empty answers are cached too. Links uses that cache to turn a line's candidates into
 * links. The cache is emptied when the folder changes, on Forget, and wholesale once it reaches
 * kMaxKnown.
 */
#include "LinkTargets.h"

#include <algorithm>

void LinkTargets::UseFolder(const std::string& folder) {
    if (folder == folder_)
        return;
    folder_ = folder;
    known_.clear();
}

void LinkTargets::Forget() {
    known_.clear();
}

std::string LinkTargets::ExistingFile(const std::string& path) {
    const auto found = known_.find(path);
    if (found != known_.end())
        return found->second;
    // Dropping everything bounds the cache's memory without keeping track of which entries are
    // oldest.
    if (known_.size() >= kMaxKnown)
        known_.clear();
    std::string fullName = ExpandPath(path, style_, folder_);
    // A path that ExpandPath cannot expand is stored as empty without asking the file system, so
    // it adds nothing to lookups_.
    if (!fullName.empty()) {
        ++lookups_;
        if (!IsExistingFile(fullName))
            fullName.clear();
    }
    known_.emplace(path, fullName);
    return fullName;
}

std::vector<OutputLink> LinkTargets::Links(const std::string& line,
                                           const std::vector<std::string>& fieldNames) {
    std::vector<OutputLink> links;
    for (const LinkCandidate& candidate : FindLinkCandidates(line, style_, fieldNames)) {
        // Candidates are taken in FindLinkCandidates's order, and a later one sharing any byte
        // with an accepted link is dropped before its file is looked up.
        const bool overlaps =
            std::any_of(links.begin(), links.end(), [&candidate](const OutputLink& link) {
                return candidate.Begin < link.End && link.Begin < candidate.End;
            });
        if (overlaps)
            continue;
        std::string file = ExistingFile(candidate.Path);
        if (!file.empty())
            links.push_back(OutputLink{candidate.Begin, candidate.End, std::move(file),
                                       candidate.Line, candidate.Column});
    }
    // Accepted links follow candidate order, not position, so they are sorted by their start.
    std::sort(links.begin(), links.end(),
              [](const OutputLink& a, const OutputLink& b) { return a.Begin < b.Begin; });
    return links;
}
