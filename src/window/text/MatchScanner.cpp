/*
 * Drives a TextMatcher over an OutputText block by block. Read fetches the next block with one
 * byte before it in reach, flagged in the block. For matchers bound to lines, it also notes where
 * the block's complete lines end and where an unterminated last line of the text starts. Next asks
 * the matcher for a match from next_ and drops matches that are empty or do not start on a
 * character. When a block holds no more matches, next_ moves to the matcher's resume point and the
 * block is let go. The observer hears of each stretch passed and, through ReachTail, of the tail's
 * start.
 */
#include "MatchScanner.h"

#include "OutputText.h"

#include <algorithm>

// The character walk starts from Character, or from Next when Character lies before it.
MatchScanner::MatchScanner(const OutputText& text, const TextMatcher& matcher,
                           TextEncoding encoding, Position from, std::size_t end,
                           std::size_t blockSize, Observer* observer)
    : text_(text), matcher_(matcher), encoding_(encoding), end_(end),
      blockSize_(std::clamp<std::size_t>(blockSize, 1, kBlock)), observer_(observer),
      next_(from.Next), character_(std::max(from.Character, from.Next)) {}

void MatchScanner::Read(std::size_t& budget) {
    blockFrom_ = next_;
    // The budget (at least 1), capped by blockSize, times growth_, capped by kBlock: with
    // blockSize 64 KB, budget 10 KB and growth 4, want is 40 KB.
    const std::size_t want =
        std::min(kBlock, std::min(blockSize_, std::max<std::size_t>(budget, 1)) * growth_);
    const std::size_t blockEnd = std::min(end_, blockFrom_ + want);
    const std::size_t before = blockFrom_ > 0 ? 1 : 0;
    const char* bytes = text_.Fetch(blockFrom_ - before, blockEnd);
    block_ = TextBlock{bytes + before, blockEnd - blockFrom_, before == 1, blockEnd == end_,
                       want == kBlock};
    // The budget drops by the block's size, never below zero.
    budget -= std::min(budget, block_.Size);
    tail_ = SIZE_MAX;
    if (!matcher_.WithinLines())
        return;
    // Searched from the back for the block's last line break; LinesEnd is the byte after it.
    for (std::size_t at = block_.Size; at > 0; --at) {
        if (block_.Data[at - 1] == '\n') {
            block_.LinesEnd = at;
            break;
        }
    }
    // An unterminated last line is the text's tail only in a block that reaches the end; elsewhere
    // it goes on in the next block.
    if (block_.TextEnd && block_.LinesEnd < block_.Size)
        tail_ = blockFrom_ + block_.LinesEnd;
}

bool MatchScanner::StartsCharacter(std::size_t at) {
    // In UTF-8 a byte past the block counts as a start; inside it, any byte that is not 10xxxxxx
    // does.
    if (encoding_ == TextEncoding::Utf8)
        return at >= blockFrom_ + block_.Size ||
               (static_cast<unsigned char>(block_.Data[at - blockFrom_]) & 0xC0) != 0x80;
    // Walked on from a character's start: whether a byte is a trail byte depends on all
    // the bytes since the last one below 0x40.
    while (character_ < at)
        character_ +=
            IsCp932Lead(static_cast<unsigned char>(block_.Data[character_ - blockFrom_])) ? 2 : 1;
    return character_ == at;
}

// Tells the observer of the bytes up to the tail and of the tail's place and character start, then
// clears tail_ so that this happens once per block.
void MatchScanner::ReachTail() {
    if (tail_ == SIZE_MAX)
        return;
    if (observer_)
        observer_->Passed(block_.Data, blockFrom_, tail_);
    StartsCharacter(tail_);
    if (observer_)
        observer_->TailStarts(Position{tail_, character_});
    tail_ = SIZE_MAX;
}

std::optional<FoundMatch> MatchScanner::Next(std::size_t& budget) {
    for (;;) {
        if (!block_.Data) {
            if (atEnd_ || budget == 0)
                return std::nullopt;
            Read(budget);
        }
        std::size_t resume = 0;
        const std::optional<FoundMatch> found = matcher_.Find(block_, next_ - blockFrom_, resume);
        if (found) {
            const std::size_t at = blockFrom_ + found->Start;
            // A match at or past the tail's start reports the tail first, so the observer hears of
            // it before the bytes passed up to the match.
            if (at >= tail_)
                ReachTail();
            // Not where a character starts, or empty (which selects nothing and would not
            // move on): looked for again from the next byte.
            if (found->Length == 0 || !StartsCharacter(at)) {
                next_ = at + 1;
                continue;
            }
            if (observer_)
                observer_->Passed(block_.Data, blockFrom_, at);
            next_ = at + found->Length;
            return FoundMatch{at, found->Length};
        }
        // With blockSize 64 KB, a 200 KB line is read again at growth 2, then 4, which gives 256
        // KB (kBlock), until the block reaches the end or is widest.
        if (next_ == blockFrom_ && resume == 0 && !block_.TextEnd && !block_.Widest) {
            growth_ *= 2; // a line (or the literal) does not fit: read more at once, budget or not
            Read(budget);
            continue;
        }
        ReachTail();
        // next_ goes to the matcher's resume point, never back.
        next_ = std::max(next_, blockFrom_ + resume);
        // The code page 932 walk reaches next_ while the block's bytes are still at hand, since
        // the walk reads them.
        if (encoding_ == TextEncoding::Cp932)
            StartsCharacter(next_);
        if (observer_)
            observer_->Passed(block_.Data, blockFrom_, next_);
        // The block is let go and growth reset, so the next call reads afresh from next_.
        atEnd_ = block_.TextEnd;
        block_ = TextBlock{};
        growth_ = 1;
    }
}
