#include "TerminalDecoder.h"

#include "SgrStyle.h"
#include "TextCharacters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr unsigned char kBel = 0x07;
constexpr unsigned char kBs = 0x08;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1A;
constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;

// The bytes that end a stretch of text: the C0 controls but TAB (and BS where it is kept
// as a byte), and DEL.
using ByteTable = std::array<bool, 256>;

constexpr ByteTable MakeEndsText(bool keepBackspace) {
    ByteTable table{};
    for (unsigned byte = 0; byte < 0x20; ++byte)
        table[byte] = byte != kTab && !(keepBackspace && byte == kBs);
    table[kDel] = true;
    return table;
}

constexpr ByteTable kEndsText = MakeEndsText(false);
constexpr ByteTable kEndsTextKeepingBackspace = MakeEndsText(true);

// The parameters hold only digits and separators: no private marker, no intermediate.
bool PlainParameters(const char* parameters, std::size_t size) {
    for (std::size_t at = 0; at < size; ++at)
        if (!((parameters[at] >= '0' && parameters[at] <= '9') || parameters[at] == ';' ||
              parameters[at] == ':'))
            return false;
    return true;
}

} // namespace

TerminalDecoder::TerminalDecoder(TerminalOptions options)
    : options_(options), line_(options.Encoding) {}

void TerminalDecoder::Append(const char* data, std::size_t size) {
    const auto* at = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = at + size;
    while (at < end) {
        if (state_ == State::Text)
            at = DecodeText(at, end);
        else if (Sequence(*at))
            ++at;
    }
}

const unsigned char* TerminalDecoder::DecodeText(const unsigned char* at,
                                                 const unsigned char* end) {
    const ByteTable& endsText = options_.Overwrite ? kEndsText : kEndsTextKeepingBackspace;
    if (!heldCharacter_.empty())
        PrintHeldCharacter(at, end, endsText);
    while (line_.Empty() && !heldReturn_ && heldCharacter_.empty() && at < end &&
           WholeLine(at, end, endsText)) {
    }
    const unsigned char* start = at;
    while (at < end && !endsText[*at])
        ++at;
    if (at > start) {
        std::size_t size = static_cast<std::size_t>(at - start);
        const char* text = reinterpret_cast<const char*>(start);
        if (at == end) {
            const std::size_t cut = IncompleteTail(text, size, options_.Encoding);
            heldCharacter_.assign(text + size - cut, cut);
            size -= cut;
        }
        if (size > 0)
            Print(text, size);
    }
    if (at == end)
        return at;
    FlushHeldCharacter();
    const unsigned char byte = *at++;
    if (byte != kEsc)
        Control(byte);
    else if (!ControlSequenceAt(at, end, false))
        StartSequence(State::Escape);
    return at;
}

bool TerminalDecoder::WholeLine(const unsigned char*& at, const unsigned char* end,
                                const ByteTable& endsText) {
    // Most lines are text and colours up to their LF: they go straight to the committed
    // text. At anything else the line so far becomes the current line, as if it had been
    // written there, and the caller goes on from that byte.
    const std::size_t lineStart = committed_.size();
    const std::size_t lineOffset = committedSize_;
    const std::size_t runsBefore = committedStyles_.size();
    for (;;) {
        const unsigned char* const text = at;
        while (at < end && !endsText[*at])
            ++at;
        const auto size = static_cast<std::size_t>(at - text);
        if (at == end || committed_.size() - lineStart + size > kMaxLineBytes) {
            at = text; // the cut character, or the line's longest, as Print handles them
            break;
        }
        AddStyleRun(committedStyles_, committedSize_, committedSize_ + size, style_);
        committed_.append(reinterpret_cast<const char*>(text), size);
        committedSize_ += size;
        if (*at == kCr && at + 1 < end && at[1] == kLf)
            ++at; // CR LF ends the line in either mode, as LF alone does
        if (*at == kLf) {
            committed_ += '\n';
            ++committedSize_;
            ++at;
            return true;
        }
        const std::size_t skipped = ByteWithoutEffect(at, end, committed_.size() == lineStart);
        if (skipped > 0) {
            at += skipped;
            continue;
        }
        const unsigned char* sequence = at + 1;
        if (*at != kEsc || !ControlSequenceAt(sequence, end, true))
            break;
        at = sequence;
    }
    ReopenLine(lineStart, lineOffset, runsBefore);
    return false;
}

std::size_t TerminalDecoder::ByteWithoutEffect(const unsigned char* at, const unsigned char* end,
                                               bool lineEmpty) const {
    // What the byte-by-byte path would hide or drop without a trace, so that a line of
    // text keeps to the whole-line path: a hidden control, a CR at the start of a line
    // being overwritten, and an ESC whose next byte cuts it (CAN and SUB going with it).
    const unsigned char byte = *at;
    if (byte == kCr)
        return options_.Overwrite && lineEmpty ? 1 : 0;
    if (byte == kEsc) {
        if (at + 1 == end)
            return 0;
        const unsigned char next = at[1];
        if (next == kCan || next == kSub)
            return 2;
        return (next < 0x20 && next != kEsc) || next > 0x7F ? 1 : 0;
    }
    return byte == kLf || (byte == kBs && options_.Overwrite) ? 0 : 1;
}

void TerminalDecoder::ReopenLine(std::size_t lineStart, std::size_t lineOffset,
                                 std::size_t runsBefore) {
    if (committed_.size() == lineStart)
        return;
    // The line's runs: those added since, and the part of the last one before that
    // joined them.
    reopenedStyles_.clear();
    for (std::size_t run = runsBefore > 0 ? runsBefore - 1 : 0; run < committedStyles_.size();
         ++run) {
        const StyleRun& style = committedStyles_[run];
        if (style.End > lineOffset)
            reopenedStyles_.push_back(StyleRun{std::max(style.Start, lineOffset) - lineOffset,
                                               style.End - lineOffset, style.Style});
    }
    while (!committedStyles_.empty() && committedStyles_.back().Start >= lineOffset)
        committedStyles_.pop_back();
    if (!committedStyles_.empty() && committedStyles_.back().End > lineOffset)
        committedStyles_.back().End = lineOffset;
    line_.Reopen(committed_.data() + lineStart, committed_.size() - lineStart, reopenedStyles_);
    committed_.resize(lineStart);
    committedSize_ = lineOffset;
}

bool TerminalDecoder::ControlSequenceAt(const unsigned char*& at, const unsigned char* end,
                                        bool onlySgr) {
    // The usual "ESC [ digits m", whole within this Append, read where it lies; anything
    // else goes byte by byte through Sequence. Parameters are as many as Sequence takes
    // before it drops a sequence.
    if (at == end || *at != '[')
        return false;
    const unsigned char* const parameters = at + 1;
    const unsigned char* final = parameters;
    while (final < end && *final >= 0x30 && *final <= 0x3F)
        ++final;
    const auto size = static_cast<std::size_t>(final - parameters);
    if (final == end || *final < 0x40 || *final > 0x7E || size + 3 > kMaxSequenceBytes)
        return false;
    if (onlySgr &&
        (*final != 'm' || !PlainParameters(reinterpret_cast<const char*>(parameters), size)))
        return false;
    EndControlSequence(reinterpret_cast<const char*>(parameters), size, *final);
    at = final + 1;
    return true;
}

void TerminalDecoder::PrintHeldCharacter(const unsigned char*& at, const unsigned char* end,
                                         const ByteTable& endsText) {
    char character[8];
    const std::size_t held = heldCharacter_.size();
    std::memcpy(character, heldCharacter_.data(), held);
    std::size_t taken = 0;
    while (held + taken < 4 && at + taken < end && !endsText[at[taken]]) {
        character[held + taken] = static_cast<char>(at[taken]);
        ++taken;
    }
    const std::size_t length = CharacterLength(character, held + taken, options_.Encoding);
    if (length == held + taken && at + taken == end &&
        IncompleteTail(character, length, options_.Encoding) == length) {
        heldCharacter_.assign(character, length); // still cut: wait for more
        at += taken;
        return;
    }
    heldCharacter_.clear();
    Print(character, length);
    at += length - held;
}

void TerminalDecoder::FlushHeldCharacter() {
    if (heldCharacter_.empty())
        return;
    const std::string character = std::move(heldCharacter_);
    heldCharacter_.clear();
    Print(character.data(), character.size());
}

void TerminalDecoder::Print(const char* data, std::size_t size) {
    ResolveHeldReturn();
    // A line written past kMaxLineBytes is committed there, on a character's start, at
    // the same place whatever the Append calls' sizes were.
    while (line_.Cursor() == line_.Text().size() && line_.Text().size() + size > kMaxLineBytes) {
        std::size_t room =
            line_.Text().size() < kMaxLineBytes ? kMaxLineBytes - line_.Text().size() : 0;
        room -= IncompleteTail(data, room, options_.Encoding);
        line_.Write(data, room, style_);
        data += room;
        size -= room;
        CommitLine();
    }
    if (size > 0)
        line_.Write(data, size, style_);
}

void TerminalDecoder::Control(unsigned char byte) {
    if (byte == kLf) {
        heldReturn_ = false; // CR LF is one line break
        EndLine();
    } else if (byte == kCr && options_.Overwrite) {
        line_.Return();
    } else if (byte == kCr) {
        ResolveHeldReturn();
        heldReturn_ = true;
    } else if (byte == kBs) {
        line_.Back();
    }
    // Any other control is hidden.
}

void TerminalDecoder::ResolveHeldReturn() {
    if (!heldReturn_)
        return;
    heldReturn_ = false;
    EndLine();
}

void TerminalDecoder::EndLine() {
    CommitLine();
    committed_ += '\n';
    ++committedSize_;
}

void TerminalDecoder::CommitLine() {
    const std::size_t size = line_.Text().size();
    line_.MoveTo(committed_, committedStyles_, committedSize_);
    committedSize_ += size;
}

void TerminalDecoder::StartSequence(State state) {
    state_ = state;
    sequenceBytes_ = 1;
    parameters_.clear();
}

bool TerminalDecoder::Sequence(unsigned char byte) {
    if (byte == kCan || byte == kSub) { // cancels the sequence
        state_ = State::Text;
        return true;
    }
    if (state_ == State::StringEscape) {
        if (byte == '\\') { // the string terminator
            state_ = State::Text;
            return true;
        }
        // The string ended without its terminator; its ESC starts the next sequence.
        state_ = State::Escape;
        return Sequence(byte);
    }
    if (state_ == State::String) {
        if (byte == kBel && commandString_)
            state_ = State::Text;
        else if (byte == kEsc)
            state_ = State::StringEscape;
        return CountSequenceByte();
    }
    if (byte == kEsc) {
        StartSequence(State::Escape);
        return true;
    }
    if (byte == kDel)
        return true; // ignored within a sequence
    if (byte < 0x20 || byte > 0x7F) {
        // Not part of any sequence: the one begun is cut; the byte is taken as text.
        state_ = State::Text;
        return false;
    }
    if (state_ == State::Escape) {
        if (byte == '[') {
            state_ = State::Control;
        } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
            state_ = State::String;
            commandString_ = byte == ']';
        } else if (byte < 0x30) {
            state_ = State::EscapeIntermediate;
        } else {
            state_ = State::Text; // a two-byte sequence
        }
    } else if (state_ == State::EscapeIntermediate) {
        if (byte >= 0x30)
            state_ = State::Text;
    } else if (byte < 0x40) { // State::Control: a parameter or intermediate byte
        parameters_ += static_cast<char>(byte);
    } else {
        state_ = State::Text;
        EndControlSequence(parameters_.data(), parameters_.size(), byte);
    }
    return CountSequenceByte();
}

bool TerminalDecoder::CountSequenceByte() {
    if (state_ != State::Text && ++sequenceBytes_ >= kMaxSequenceBytes)
        state_ = State::Text; // too long to be meant: dropped, what follows shows
    return true;
}

void TerminalDecoder::EndControlSequence(const char* parameters, std::size_t size,
                                         unsigned char final) {
    if (!PlainParameters(parameters, size))
        return;
    if (final == 'm') {
        ApplySgr(parameters, size, style_);
    } else if (final == 'K' && options_.Overwrite) {
        const std::string which(parameters, size);
        if (which.empty() || which == "0")
            line_.Clear(TerminalLine::Erase::ToEnd);
        else if (which == "1")
            line_.Clear(TerminalLine::Erase::ToCursor);
        else if (which == "2")
            line_.Clear(TerminalLine::Erase::All);
    }
}

void TerminalDecoder::Finish() {
    state_ = State::Text;
    FlushHeldCharacter();
    ResolveHeldReturn();
    if (!line_.Empty())
        CommitLine();
}

DecodedText TerminalDecoder::TakeCommitted() {
    DecodedText taken;
    TakeCommitted(taken);
    return taken;
}

void TerminalDecoder::TakeCommitted(DecodedText& into) {
    into.Text.clear();
    into.Styles.clear();
    std::swap(into.Text, committed_);
    std::swap(into.Styles, committedStyles_);
}
