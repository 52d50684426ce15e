/*
 * Drives a MatchScanner over the text in slices and records what it reports: matches_ gets every
 * match, lines_ the start and number of each distinct line that holds one, with line breaks
 * counted in Passed as the scanner calls it. TailStarts snapshots both lists and the line state
 * where the unterminated last line starts, and Continue rolls back to that snapshot with Restore
 * when the text has grown. Queries read the lists directly when every item is kept (stride 1).
 * Otherwise they rescan from the nearest kept match with a fresh scanner that stops at
 * searchedSize_, and LineAt walks forward from a kept line with LineAfter.
 */
#include "TextSearch.h"

#include "OutputText.h"
#include "RegexMatcher.h"
#include "Translate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Blocks read to find matches between kept ones again: a screen's worth is the usual need.
constexpr std::size_t kLookupBlock = std::size_t(16) << 10;

// How many `byte`s there are in [data, data + size), 64 bytes a round in the compiler's
// vectors (SSE2 on x86-64): every lane counts its matches down from 0 (a comparison gives
// -1, four of them a round), and the lanes are summed before a lane could wrap.
std::size_t CountByte(const char* data, std::size_t size, char byte) {
    using Lanes = unsigned char __attribute__((vector_size(16)));
    // At most 63 rounds of four comparisons means at most 252 decrements a lane, below 256; a lane
    // that matched 3 times holds 253, and -253 as an unsigned char is 3.
    constexpr std::size_t kWidth = sizeof(Lanes);
    constexpr std::size_t kRound = 4 * kWidth;
    constexpr std::size_t kRounds = 255 / 4;
    Lanes wanted;
    for (std::size_t lane = 0; lane < kWidth; ++lane)
        wanted[lane] = static_cast<unsigned char>(byte);
    const auto equal = [&](std::size_t at) {
        Lanes bytes;
        std::memcpy(&bytes, data + at, kWidth);
        return reinterpret_cast<Lanes>(bytes == wanted);
    };
    std::size_t count = 0, at = 0;
    // Only whole 64-byte rounds go through the vectors; the bytes left after the last one are
    // counted one at a time below.
    while (size - at >= kRound) {
        Lanes down{};
        const std::size_t rounds = std::min(kRounds, (size - at) / kRound);
        for (std::size_t round = 0; round < rounds; ++round, at += kRound)
            down +=
                equal(at) + equal(at + kWidth) + equal(at + 2 * kWidth) + equal(at + 3 * kWidth);
        for (std::size_t lane = 0; lane < kWidth; ++lane)
            count += static_cast<unsigned char>(-down[lane]);
    }
    for (; at < size; ++at)
        count += data[at] == byte;
    return count;
}

const char* FindLast(const char* data, std::size_t size, char byte) {
    // Scans back from the end and gives nullptr when `byte` does not occur.
    for (const char* at = data + size; at > data;) {
        if (*--at == byte)
            return at;
    }
    return nullptr;
}

} // namespace

// Each list is given half of maxHeldBytes divided by its item's size.
TextSearch::TextSearch(const OutputText& text, std::size_t maxHeldBytes)
    : text_(text), matches_(maxHeldBytes / 2 / sizeof(Kept)),
      lines_(maxHeldBytes / 2 / sizeof(Line)) {}

std::string TextSearch::SetPattern(const std::string& pattern, const SearchOptions& options) {
    std::string error;
    std::unique_ptr<TextMatcher> matcher;
    // An empty pattern leaves the matcher null, so Done() is true and Continue does nothing.
    if (pattern.empty())
        ;
    else if (options.RegularExpression)
        matcher = RegexMatcher::Make(pattern, options.CaseSensitive, options.Encoding, error);
    else
        matcher =
            std::make_unique<LiteralMatcher>(pattern, options.CaseSensitive, options.Encoding);
    // This runs even when Make reported an error, so a bad pattern also drops the previous
    // search's matches.
    SetMatcher(std::move(matcher), options.Encoding);
    return error;
}

void TextSearch::SetMatcher(std::unique_ptr<TextMatcher> matcher, TextEncoding encoding) {
    matcher_ = std::move(matcher);
    encoding_ = encoding;
    Restart();
}

void TextSearch::Restart() {
    matches_.Clear();
    lines_.Clear();
    error_.clear();
    tail_.reset();
    lastLine_.reset();
    next_ = character_ = lineCounted_ = searchedSize_ = 0;
    atEnd_ = false;
    line_ = Line{0, 1};
    // SIZE_MAX is no line start, so the line of the first match is added even when it starts at
    // byte 0.
    lastLineStart_ = SIZE_MAX;
}

bool TextSearch::Done() const {
    // atEnd_ counts only while the text has the size the last slice saw; a text that grew since is
    // not Done until Continue searches the new bytes.
    return !matcher_ || !error_.empty() || (atEnd_ && text_.Size() == searchedSize_);
}

void TextSearch::Passed(const char* block, std::size_t blockFrom, std::size_t to) {
    // Bytes before lineCounted_ are already counted, and the block holds the text from blockFrom
    // on. Example: lineCounted_ 100, to 200, breaks at 120 and 150 give line_ {151, Number + 2}.
    if (to <= lineCounted_)
        return;
    const char* from = block + (lineCounted_ - blockFrom);
    const std::size_t size = to - lineCounted_;
    if (const std::size_t breaks = CountByte(from, size, '\n')) {
        const char* last = FindLast(from, size, '\n');
        line_ =
            Line{lineCounted_ + static_cast<std::size_t>(last - from) + 1, line_.Number + breaks};
    }
    lineCounted_ = to;
}

void TextSearch::TailStarts(MatchScanner::Position where) {
    // Only the counts are recorded, so Restore can cut both lists back to them.
    tail_ = Tail{where, matches_.Count(), lines_.Count(), lastLineStart_, line_};
}

void TextSearch::Restore(const Tail& tail) {
    // Drops whatever was found in the old last line and resumes at its start. lineCounted_ goes
    // back with next_ because line_ is the line at that point, and LineAt's cache may name a line
    // that was dropped.
    matches_.Truncate(tail.Matches);
    lines_.Truncate(tail.Lines);
    lastLineStart_ = tail.LastLineStart;
    line_ = tail.Current;
    next_ = lineCounted_ = tail.Where.Next;
    character_ = tail.Where.Character;
    lastLine_.reset();
}

void TextSearch::Continue(std::size_t budget) {
    if (!matcher_ || !error_.empty())
        return;
    const std::size_t size = text_.Size();
    // A text that shrank is searched again from the start, since what was found may no longer be
    // there.
    if (size < searchedSize_)
        Restart();
    // Any change of size voids atEnd_; only a recorded tail is searched again, everything before
    // it stands.
    if (size != searchedSize_) {
        if (tail_) // the last line grew: its matches may differ now
            Restore(*tail_);
        tail_.reset();
        atEnd_ = false;
    }
    if (atEnd_)
        return;
    // Set before scanning, so this slice and any later ScanFrom stop at the same bytes.
    searchedSize_ = size;
    MatchScanner scanner(text_, *matcher_, encoding_, {next_, character_}, size,
                         std::max<std::size_t>(budget, 1), this);
    // A budget of 0 still makes progress: both the scanner and the loop get at least 1.
    std::size_t left = std::max<std::size_t>(budget, 1);
    try {
        while (const std::optional<FoundMatch> found = scanner.Next(left)) {
            matches_.Add(Kept{found->Start, found->Length});
            // line_ is the line Passed has counted up to; a line with several matches is added
            // once, when its start is new.
            if (line_.Start != lastLineStart_) {
                lines_.Add(line_);
                lastLineStart_ = line_.Start;
            }
        }
    } catch (const std::exception&) {
        // The engine gives up on a pattern that backtracks without end on this text.
        error_ = VT_("正規表現が複雑すぎるため、検索を途中でやめました");
        // next_ and atEnd_ stay where the last complete slice left them, and error_ makes Done
        // true and Continue a no-op until Restart.
        return;
    }
    next_ = scanner.Where().Next;
    character_ = scanner.Where().Character;
    atEnd_ = scanner.AtEnd();
}

template <class Visit> void TextSearch::ScanFrom(std::size_t kept, Visit visit) const {
    const Kept& from = matches_.Kept()[kept];
    // Kept entry k stands for match number k * Stride(), so the numbering goes on from there.
    std::size_t index = kept * matches_.Stride();
    // The same rules from the same place find the same matches; the scan stops at the
    // bytes the search had when it found them.
    MatchScanner scanner(text_, *matcher_, encoding_, {from.Start, from.Start}, searchedSize_,
                         kLookupBlock);
    std::size_t budget = SIZE_MAX;
    try {
        // Stopping at Count() keeps a rescan from reporting a match the search has not counted.
        for (; index < Count(); ++index) {
            const std::optional<FoundMatch> found = scanner.Next(budget);
            if (!found || !visit(TextMatch{index, found->Start, found->Length}))
                return;
        }
    } catch (const std::exception&) {
        // Found once with the same bytes, so not expected; nothing more is reported.
    }
}

// With orAt the last kept match starting at or before `byte`, otherwise the last one strictly
// before it, 0 when none. Kept starts 10, 50, 90 and byte 50 give 1 with orAt, 0 without.
std::size_t TextSearch::KeptAtOrBefore(std::size_t byte, bool orAt) const {
    const auto& kept = matches_.Kept();
    const auto after =
        orAt ? std::upper_bound(kept.begin(), kept.end(), byte,
                                [](std::size_t b, const Kept& k) { return b < k.Start; })
             : std::lower_bound(kept.begin(), kept.end(), byte,
                                [](const Kept& k, std::size_t b) { return k.Start < b; });
    return after == kept.begin() ? 0 : static_cast<std::size_t>(after - kept.begin()) - 1;
}

std::optional<TextMatch> TextSearch::FirstFrom(std::size_t byte) const {
    // This also guarantees `kept` is not empty below.
    if (Count() == 0)
        return std::nullopt;
    const auto& kept = matches_.Kept();
    if (matches_.Stride() == 1) {
        const auto found =
            std::lower_bound(kept.begin(), kept.end(), byte,
                             [](const Kept& k, std::size_t b) { return k.Start < b; });
        if (found == kept.end())
            return std::nullopt;
        return TextMatch{static_cast<std::size_t>(found - kept.begin()), found->Start,
                         found->Length};
    }
    std::optional<TextMatch> result;
    ScanFrom(KeptAtOrBefore(byte, true), [&](const TextMatch& match) {
        // Matches between the kept one and `byte` are skipped; the first at or after `byte` ends
        // the scan.
        if (match.Start < byte)
            return true;
        result = match;
        return false;
    });
    return result;
}

std::optional<TextMatch> TextSearch::NextMatch(std::size_t byte) const {
    if (std::optional<TextMatch> found = FirstFrom(byte))
        return found;
    // Until the search is done a later match may still turn up, so there is no wrap yet.
    if (Done())
        return FirstFrom(0);
    return std::nullopt;
}

std::optional<TextMatch> TextSearch::PreviousMatch(std::size_t byte) const {
    if (Count() == 0)
        return std::nullopt;
    const auto& kept = matches_.Kept();
    // A match before `byte` exists exactly when the first one starts before it; otherwise a wrap
    // needs the whole search done.
    const bool before = kept.front().Start < byte;
    if (!before && !Done())
        return std::nullopt;
    if (!before)
        byte = SIZE_MAX; // wraps to the last
    if (matches_.Stride() == 1) {
        const auto found =
            std::lower_bound(kept.begin(), kept.end(), byte,
                             [](const Kept& k, std::size_t b) { return k.Start < b; });
        // `found` lies past the front, since the front starts before `byte`, so the index never
        // wraps below 0.
        const auto index = static_cast<std::size_t>(found - kept.begin()) - 1;
        return TextMatch{index, kept[index].Start, kept[index].Length};
    }
    std::optional<TextMatch> result;
    ScanFrom(KeptAtOrBefore(byte, false), [&](const TextMatch& match) {
        // Each match before `byte` replaces the result; the first at or after it ends the scan.
        if (match.Start >= byte)
            return false;
        result = match;
        return true;
    });
    return result;
}

std::vector<TextMatch> TextSearch::MatchesIn(std::size_t from, std::size_t to) const {
    std::vector<TextMatch> matches;
    if (Count() == 0 || from >= to)
        return matches;
    const auto& kept = matches_.Kept();
    if (matches_.Stride() == 1) {
        // Matches do not overlap: only the last one starting before `from` may reach in.
        auto found = std::lower_bound(kept.begin(), kept.end(), from,
                                      [](const Kept& k, std::size_t b) { return k.Start < b; });
        if (found != kept.begin() && std::prev(found)->Start + std::prev(found)->Length > from)
            --found;
        for (; found != kept.end() && found->Start < to; ++found)
            matches.push_back(TextMatch{static_cast<std::size_t>(found - kept.begin()),
                                        found->Start, found->Length});
        return matches;
    }
    ScanFrom(KeptAtOrBefore(from, false), [&](const TextMatch& match) {
        if (match.Start >= to)
            return false;
        // A match that starts before `from` is reported only if it reaches into it.
        if (match.Start + match.Length > from)
            matches.push_back(match);
        return true;
    });
    return matches;
}

TextSearch::Line TextSearch::LineAfter(const Line& line) const {
    // The end of the line, then the first match after it, and the line breaks between.
    std::size_t end = line.Start;
    for (;;) {
        const std::size_t to = std::min(searchedSize_, end + kLookupBlock);
        // No line break before searchedSize_: this is the last line searched, so no line follows
        // it.
        if (end >= to)
            return line;
        const char* bytes = text_.Fetch(end, to);
        if (const void* lf = std::memchr(bytes, '\n', to - end)) {
            end += static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1;
            break;
        }
        end = to;
    }
    const std::optional<TextMatch> match = FirstFrom(end);
    // No match after this line's end, so the line itself comes back.
    if (!match)
        return line;
    // Example: line {100, 5} with its break at 140 gives end 141; a match at 300 with breaks at
    // 200 and 250 before it gives {251, 8}.
    Line next{end, line.Number + 1};
    for (std::size_t at = end; at < match->Start;) {
        const std::size_t to = std::min(match->Start, at + kLookupBlock);
        const char* bytes = text_.Fetch(at, to);
        if (const std::size_t breaks = CountByte(bytes, to - at, '\n')) {
            next.Number += breaks;
            next.Start = at + static_cast<std::size_t>(FindLast(bytes, to - at, '\n') - bytes) + 1;
        }
        at = to;
    }
    return next;
}

TextSearch::Line TextSearch::LineAt(std::size_t index) const {
    const std::size_t stride = lines_.Stride();
    if (stride == 1)
        return lines_.Kept()[index];
    std::size_t at = index / stride * stride;
    Line line = lines_.Kept()[index / stride];
    // The cache is used only when it lies after the kept line and not past `index`, so it never
    // makes the walk longer.
    if (lastLine_ && lastLine_->first <= index && lastLine_->first > at) {
        at = lastLine_->first;
        line = lastLine_->second;
    }
    for (; at < index; ++at)
        line = LineAfter(line);
    // Remembered so that asking for index + 1 next costs a single LineAfter.
    lastLine_ = std::make_pair(index, line);
    return line;
}

std::size_t TextSearch::HeldBytes() const {
    // The text's own bytes are not included.
    return matches_.HeldBytes() + lines_.HeldBytes();
}
