#include "TerminalDecoder.h"

#include "SgrStyle.h"
#include "TextCharacters.h"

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
bool PlainParameters(const std::string& parameters) {
    for (const char byte : parameters)
        if (!((byte >= '0' && byte <= '9') || byte == ';' || byte == ':'))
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
    if (byte == kEsc)
        StartSequence(State::Escape);
    else
        Control(byte);
    return at;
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
        EndControlSequence(byte);
    }
    return CountSequenceByte();
}

bool TerminalDecoder::CountSequenceByte() {
    if (state_ != State::Text && ++sequenceBytes_ >= kMaxSequenceBytes)
        state_ = State::Text; // too long to be meant: dropped, what follows shows
    return true;
}

void TerminalDecoder::EndControlSequence(unsigned char final) {
    if (!PlainParameters(parameters_))
        return;
    if (final == 'm') {
        ApplySgr(parameters_.data(), parameters_.size(), style_);
    } else if (final == 'K' && options_.Overwrite) {
        const std::string& which = parameters_;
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
    taken.Text = std::move(committed_);
    taken.Styles = std::move(committedStyles_);
    committed_.clear();
    committedStyles_.clear();
    return taken;
}
