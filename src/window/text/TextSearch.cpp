#include "TextSearch.h"

#include "OutputText.h"

#include <algorithm>
#include <cstring>

std::string TextSearch::SetPattern(const std::string& pattern, const SearchOptions& options) {
    if (options.RegularExpression && !pattern.empty()) {
        SetMatcher(nullptr, options.Encoding);
        return "正規表現はまだ使えません";
    }
    SetMatcher(pattern.empty() ? nullptr
                               : std::make_unique<LiteralMatcher>(pattern, options.CaseSensitive,
                                                                  options.Encoding),
               options.Encoding);
    return "";
}

void TextSearch::SetMatcher(std::unique_ptr<TextMatcher> matcher, TextEncoding encoding) {
    matcher_ = std::move(matcher);
    encoding_ = encoding;
    Restart();
}

void TextSearch::Restart() {
    starts_.clear();
    lines_.clear();
    next_ = character_ = lineCounted_ = searchedSize_ = 0;
    line_ = Line{0, 1};
}

bool TextSearch::Done() const {
    const std::size_t size = text_.Size();
    return !matcher_ || (size >= searchedSize_ && next_ + matcher_->Length() > size);
}

bool TextSearch::StartsCharacter(const char* block, std::size_t blockFrom, std::size_t at) {
    if (encoding_ == TextEncoding::Utf8)
        return (static_cast<unsigned char>(block[at - blockFrom]) & 0xC0) != 0x80;
    // Walked on from a character's start: whether a byte is a trail byte depends on all
    // the bytes since the last one below 0x40.
    while (character_ < at)
        character_ +=
            IsCp932Lead(static_cast<unsigned char>(block[character_ - blockFrom])) ? 2 : 1;
    return character_ == at;
}

void TextSearch::CountLines(const char* block, std::size_t blockFrom, std::size_t to) {
    while (lineCounted_ < to) {
        const char* from = block + (lineCounted_ - blockFrom);
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', to - lineCounted_));
        if (!lf) {
            lineCounted_ = to;
            break;
        }
        lineCounted_ = blockFrom + static_cast<std::size_t>(lf - block) + 1;
        line_ = Line{lineCounted_, line_.Number + 1};
    }
}

void TextSearch::Continue(std::size_t budget) {
    if (!matcher_)
        return;
    const std::size_t size = text_.Size();
    if (size < searchedSize_)
        Restart();
    searchedSize_ = size;
    const std::size_t length = matcher_->Length();
    do {
        if (next_ + length > size)
            return;
        const std::size_t blockFrom = next_;
        const std::size_t want = std::max(std::min(budget, kBlock), length);
        const std::size_t blockEnd = std::min(size, blockFrom + want);
        const char* block = text_.Fetch(blockFrom, blockEnd);
        const std::size_t blockSize = blockEnd - blockFrom;
        std::size_t from = 0;
        for (;;) {
            const std::size_t hit = matcher_->Find(block, blockSize, from);
            if (hit == TextMatcher::kNone)
                break;
            const std::size_t at = blockFrom + hit;
            if (!StartsCharacter(block, blockFrom, at)) {
                from = hit + 1;
                continue;
            }
            starts_.push_back(at);
            CountLines(block, blockFrom, at);
            if (lines_.empty() || lines_.back().Start != line_.Start)
                lines_.push_back(line_);
            from = hit + length;
        }
        next_ = blockFrom + std::max(from, blockSize - length + 1);
        if (encoding_ == TextEncoding::Cp932)
            StartsCharacter(block, blockFrom, next_);
        CountLines(block, blockFrom, next_);
        budget -= std::min(budget, blockSize);
    } while (budget > 0);
}

TextMatch TextSearch::MatchAt(std::size_t index) const {
    return TextMatch{index, starts_[index], matcher_ ? matcher_->Length() : 0};
}

std::optional<TextMatch> TextSearch::NextMatch(std::size_t byte) const {
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), byte);
    if (found != starts_.end())
        return MatchAt(static_cast<std::size_t>(found - starts_.begin()));
    if (Done() && !starts_.empty())
        return MatchAt(0);
    return std::nullopt;
}

std::optional<TextMatch> TextSearch::PreviousMatch(std::size_t byte) const {
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), byte);
    if (found != starts_.begin())
        return MatchAt(static_cast<std::size_t>(found - starts_.begin()) - 1);
    if (Done() && !starts_.empty())
        return MatchAt(starts_.size() - 1);
    return std::nullopt;
}

std::vector<TextMatch> TextSearch::MatchesIn(std::size_t from, std::size_t to) const {
    std::vector<TextMatch> matches;
    if (!matcher_)
        return matches;
    const std::size_t length = matcher_->Length();
    const std::size_t earliest = from >= length ? from - length + 1 : 0;
    const auto first = std::lower_bound(starts_.begin(), starts_.end(), earliest);
    for (auto it = first; it != starts_.end() && *it < to; ++it)
        matches.push_back(MatchAt(static_cast<std::size_t>(it - starts_.begin())));
    return matches;
}

std::size_t TextSearch::HeldBytes() const {
    return starts_.capacity() * sizeof(std::size_t) + lines_.capacity() * sizeof(Line);
}
