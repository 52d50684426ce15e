/*
 * Wraps message text into lines no wider than a limit. The text is first split into paragraphs at
 * each CR LF, lone CR or lone LF. Each paragraph is then fed, one character at a time (as
 * pathchars::CharLength counts it in Windows style), to its own LineBreaker, which appends
 * finished lines to a shared vector. At the end the lines are joined with CR LF.
 */
#include "MessageWrap.h"

#include "PathChars.h"

#include <vector>

namespace {

// The paragraphs between the line breaks.
std::vector<std::string> Paragraphs(const std::string& text) {
    // The list starts with one empty paragraph, so empty text gives one empty line and a final
    // break adds an empty last one: "a\r\nb\n" gives "a", "b" and "".
    std::vector<std::string> paragraphs(1);
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '\r' || text[pos] == '\n') {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
                ++pos;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += text[pos];
        }
    }
    return paragraphs;
}

class LineBreaker {
  public:
    LineBreaker(int maxWidth, std::vector<std::string>& lines)
        : maxWidth_(maxWidth), lines_(lines) {}

    void Add(const std::string& character, int width) {
        // The line must hold something before it breaks, so a character wider than maxWidth still
        // gets a line of its own. With maxWidth 10 and width 2 each, "abc " has width 8 and a
        // blank at 4; "d" makes 10; "e" would make 12, so "abc " is pushed and "d" stays with
        // width 2.
        while (!line_.empty() && lineWidth_ + width > maxWidth_)
            BreakLine();
        line_ += character;
        lineWidth_ += width;
        if (character == " ") {
            // The size just after adding a blank is never 0, which frees 0 to mean no blank.
            afterBlank_ = line_.size();
            widthToBlank_ = lineWidth_;
        }
    }

    void Finish() { lines_.push_back(line_); }

  private:
    // Ends the line after its last blank, or else all of it.
    void BreakLine() {
        const std::size_t end = afterBlank_ != 0 ? afterBlank_ : line_.size();
        lines_.push_back(line_.substr(0, end));
        line_.erase(0, end);
        // What stays in the line is what followed its last blank, so its width is the total less
        // the width up to that blank.
        lineWidth_ = afterBlank_ != 0 ? lineWidth_ - widthToBlank_ : 0;
        afterBlank_ = 0;
    }

    int maxWidth_;
    std::vector<std::string>& lines_;
    std::string line_;
    int lineWidth_ = 0;
    std::size_t afterBlank_ = 0; // 0: no blank in the line
    int widthToBlank_ = 0;
};

} // namespace

std::string WrapMessageText(const std::string& text, int maxWidth,
                            const std::function<int(const std::string&)>& characterWidth) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Paragraphs(text)) {
        // A fresh breaker per paragraph starts each paragraph on a new line, and Finish pushes the
        // last line even when empty, so blank lines survive.
        LineBreaker breaker(maxWidth, lines);
        for (std::size_t pos = 0; pos < paragraph.size();) {
            const std::size_t length = pathchars::CharLength(paragraph, pos, PathStyle::Windows);
            const std::string character = paragraph.substr(pos, length);
            breaker.Add(character, characterWidth(character));
            pos += length;
        }
        breaker.Finish();
    }
    std::string wrapped;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0)
            wrapped += "\r\n";
        wrapped += lines[i];
    }
    return wrapped;
}
