/*
 * Tests whether a byte lies in a link span, and keeps the links found per line text until the
 * context changes.
 */
#include "LineLinks.h"

#include <utility>

bool InLink(const std::vector<LinkSpan>& spans, std::size_t inLine) {
    for (const LinkSpan& span : spans) {
        if (span.Begin <= inLine && inLine < span.End)
            return true;
    }
    return false;
}

const std::vector<LinkSpan>& LinkCache::Links(const std::string& line, const std::string& context,
                                              const Finder& find) {
    if (context != context_) {
        lines_.clear();
        context_ = context;
    }
    const auto known = lines_.find(line);
    if (known != lines_.end())
        return known->second;
    // A full cache is emptied whole, not trimmed, so the new line starts it afresh.
    if (lines_.size() >= kMaxLines)
        lines_.clear();
    return lines_.emplace(line, find(line)).first->second;
}
