#pragma once
// What an output box shows of a stream's raw bytes, decoded as they arrive: the text
// without escape sequences, and the style runs that colour it.
//
// Escape sequences: "select graphic rendition" (ESC [ ... m) sets the style of the text
// that follows; every other sequence is hidden: control sequences (ESC [ with any final
// byte), operating system commands (ESC ], ended by BEL or ESC \, links included), device
// control and other strings (ESC P, ESC X, ESC ^, ESC _, ended by ESC \), two-byte
// sequences. CAN and SUB cancel a sequence; any other control byte or a byte above 0x7F
// in a sequence before a string's text ends it, and is then taken as it stands. A
// sequence longer than kMaxSequenceBytes is dropped there, so a cut one swallows a
// bounded amount of text. C0 control bytes other than TAB, LF, CR and BS are hidden. A
// sequence or a character split between two Append calls decodes as if whole.
//
// Lines. With Overwrite on, a CR returns to the start of the line and what follows
// overwrites it character by character, BS moves one character back (not before the
// line's start), "ESC [ K" erases in the line as a terminal does, and LF (after CR or
// not) ends the line. With Overwrite off, CR LF, a lone CR and a lone LF each end a line
// (a CR at the end of an Append waits for the next byte) and BS is kept as a byte.
//
// Finished lines (each ending in LF) are committed and never change; only the current,
// unfinished line may. A box shows the committed text followed by CurrentLine(). A line
// that grows past kMaxLineBytes is committed in parts (without a line break), so that
// an endless line stays cheap; a CR then returns to the start of the last part, as a
// terminal's cursor returns to the start of its row.
#include "TerminalLine.h"
#include "TextMatcher.h"
#include "TextStyle.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct TerminalOptions {
    bool Overwrite = true;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// Committed text and its style runs: byte ranges of the whole shown text, counted from
// the stream's first shown byte.
struct DecodedText {
    std::string Text;
    std::vector<StyleRun> Styles;
};

class TerminalDecoder {
  public:
    static constexpr std::size_t kMaxSequenceBytes = 4096;
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    explicit TerminalDecoder(TerminalOptions options = TerminalOptions());

    // Decodes the stream's next bytes.
    void Append(const char* data, std::size_t size);
    // The stream has ended: a cut sequence is dropped, a cut character kept as its bytes,
    // a held CR ends its line, and the current line is committed as it stands.
    void Finish();

    // The text committed since the last call, with its styles.
    DecodedText TakeCommitted();
    // The same into `into`, whose buffers the decoder keeps for what it commits next: a
    // caller that takes into the same object each time reuses two sets of buffers
    // instead of growing new ones.
    void TakeCommitted(DecodedText& into);
    // All the text committed so far, taken or not: where the current line starts.
    std::size_t CommittedSize() const { return committedSize_; }
    // The unfinished line, as it shows now.
    const std::string& CurrentLine() const { return line_.Text(); }
    // Byte ranges within CurrentLine().
    const std::vector<StyleRun>& CurrentLineStyles() const { return line_.Styles(); }

  private:
    enum class State { Text, Escape, EscapeIntermediate, Control, String, StringEscape };

    const unsigned char* DecodeText(const unsigned char* at, const unsigned char* end);
    // Takes a byte of a sequence; false when the byte ends the sequence unconsumed and is
    // to be taken as text.
    bool Sequence(unsigned char byte);
    bool CountSequenceByte();
    void StartSequence(State state);
    bool WholeLine(const unsigned char*& at, const unsigned char* end,
                   const std::array<bool, 256>& endsText);
    // How many bytes at `at`, a byte that ends a stretch of text, change nothing shown
    // (0: the byte has an effect, or may have one once more bytes are known).
    std::size_t ByteWithoutEffect(const unsigned char* at, const unsigned char* end,
                                  bool lineEmpty) const;
    void ReopenLine(std::size_t lineStart, std::size_t lineOffset, std::size_t runsBefore);
    // A control sequence whole at `at` (after its ESC), ended and skipped; with `onlySgr`,
    // only "select graphic rendition".
    bool ControlSequenceAt(const unsigned char*& at, const unsigned char* end, bool onlySgr);
    void EndControlSequence(const char* parameters, std::size_t size, unsigned char final);
    void Control(unsigned char byte);
    void Print(const char* data, std::size_t size);
    void PrintHeldCharacter(const unsigned char*& at, const unsigned char* end,
                            const std::array<bool, 256>& endsText);
    void FlushHeldCharacter();
    void ResolveHeldReturn();
    void EndLine();
    void CommitLine();

    TerminalOptions options_;
    TerminalLine line_;
    TextStyle style_;
    std::string committed_;
    std::vector<StyleRun> committedStyles_;
    std::size_t committedSize_ = 0;
    std::vector<StyleRun> reopenedStyles_; // reused by ReopenLine

    State state_ = State::Text;
    std::size_t sequenceBytes_ = 0; // of the sequence being read, its introducer included
    std::string parameters_;        // of the control sequence being read
    bool commandString_ = false;    // the string is an operating system command (ends at BEL)
    std::string heldCharacter_;     // the start of a character cut at the end of an Append
    bool heldReturn_ = false;       // Overwrite off: a CR whose next byte is not known yet
};
