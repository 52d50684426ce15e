#include "SgrStyle.h"

namespace {

constexpr int kEmpty = -1;
// Larger numbers mean nothing here; capping them keeps the arithmetic in range.
constexpr int kLargest = 1000000;
// Sub-parameters beyond these are read and dropped: no parameter here needs more.
constexpr std::size_t kMaxSubs = 6;

// A parameter with the sub-parameters that follow it after ':'.
struct Group {
    int Value = kEmpty;
    int Subs[kMaxSubs] = {};
    std::size_t SubCount = 0;
};

class ParameterReader {
  public:
    ParameterReader(const char* data, std::size_t size) : at_(data), end_(data + size) {}

    bool Next(Group& group) {
        if (done_)
            return false;
        group = Group();
        char separator = ReadNumber(group.Value);
        while (separator == ':') {
            int sub = kEmpty;
            separator = ReadNumber(sub);
            if (group.SubCount < kMaxSubs)
                group.Subs[group.SubCount] = sub;
            ++group.SubCount;
        }
        done_ = separator != ';';
        return true;
    }
    // The next parameter's value, for the semicolon form of an extended colour: false
    // at the end or when it has sub-parameters of its own.
    bool NextValue(int& value) {
        Group group;
        if (!Next(group) || group.SubCount > 0)
            return false;
        value = group.Value;
        return true;
    }

  private:
    // Reads digits (none: kEmpty) and gives the separator after them, or 0 at the end.
    char ReadNumber(int& value) {
        value = kEmpty;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
            const int digit = *at_++ - '0';
            value = value == kEmpty ? digit : value * 10 + digit;
            if (value > kLargest)
                value = kLargest;
        }
        return at_ < end_ ? *at_++ : '\0';
    }

    const char* at_;
    const char* end_;
    bool done_ = false;
};

int ValueOr0(int value) {
    return value == kEmpty ? 0 : value;
}

enum class Extended { Set, Ignored, Stop };

Extended MakeColour(int selector, const int* values, std::size_t count, TextColour& colour) {
    for (std::size_t n = 0; n < count; ++n)
        if (ValueOr0(values[n]) > 255)
            return Extended::Ignored;
    if (selector == 5 && count == 1) {
        colour = TextColour::FromPalette(static_cast<unsigned>(ValueOr0(values[0])));
        return Extended::Set;
    }
    if (selector == 2 && count == 3) {
        colour = TextColour::FromRgb(static_cast<unsigned>(ValueOr0(values[0])),
                                     static_cast<unsigned>(ValueOr0(values[1])),
                                     static_cast<unsigned>(ValueOr0(values[2])));
        return Extended::Set;
    }
    return Extended::Ignored;
}

// 38/48/58 in either form: "38:5:n", "38:2:[space]:r:g:b" (the colour space may be left
// out) or "38;5;n", "38;2;r;g;b".
Extended ReadExtendedColour(const Group& group, ParameterReader& reader, TextColour& colour) {
    if (group.SubCount > 0) {
        if (group.SubCount > kMaxSubs)
            return Extended::Ignored;
        const int selector = group.Subs[0];
        if (selector == 5)
            return MakeColour(5, group.Subs + 1, group.SubCount - 1, colour);
        if (selector == 2 && group.SubCount == 5) // with the colour space
            return MakeColour(2, group.Subs + 2, 3, colour);
        if (selector == 2)
            return MakeColour(2, group.Subs + 1, group.SubCount - 1, colour);
        return Extended::Ignored;
    }
    int selector = kEmpty;
    if (!reader.NextValue(selector))
        return Extended::Stop;
    const std::size_t count = selector == 5 ? 1 : selector == 2 ? 3 : 0;
    if (count == 0)
        return Extended::Stop; // how many parameters follow is unknown
    int values[3];
    for (std::size_t n = 0; n < count; ++n)
        if (!reader.NextValue(values[n]))
            return Extended::Stop;
    return MakeColour(selector, values, count, colour);
}

} // namespace

void ApplySgr(const char* parameters, std::size_t size, TextStyle& style) {
    ParameterReader reader(parameters, size);
    Group group;
    while (reader.Next(group)) {
        const int value = ValueOr0(group.Value);
        if (value >= 30 && value <= 37) {
            style.Foreground = TextColour::FromPalette(static_cast<unsigned>(value - 30));
        } else if (value >= 40 && value <= 47) {
            style.Background = TextColour::FromPalette(static_cast<unsigned>(value - 40));
        } else if (value >= 90 && value <= 97) {
            style.Foreground = TextColour::FromPalette(static_cast<unsigned>(value - 90 + 8));
        } else if (value >= 100 && value <= 107) {
            style.Background = TextColour::FromPalette(static_cast<unsigned>(value - 100 + 8));
        } else if (value == 38 || value == 48 || value == 58) {
            TextColour colour;
            const Extended result = ReadExtendedColour(group, reader, colour);
            if (result == Extended::Stop)
                return;
            if (result == Extended::Set && value == 38)
                style.Foreground = colour;
            else if (result == Extended::Set && value == 48)
                style.Background = colour;
            // 58 colours the underline, which is drawn in the text's colour here.
        } else {
            switch (value) {
            case 0:
                style = TextStyle();
                break;
            case 1:
                style.Bold = true;
                break;
            case 2:
                style.Faint = true;
                break;
            case 3:
                style.Italic = true;
                break;
            case 4: // 4:0 is "no underline", 4:1 to 4:5 are kinds of underline
                style.Underline = group.SubCount == 0 || ValueOr0(group.Subs[0]) != 0;
                break;
            case 7:
                style.Inverse = true;
                break;
            case 21: // double underline
                style.Underline = true;
                break;
            case 22:
                style.Bold = false;
                style.Faint = false;
                break;
            case 23:
                style.Italic = false;
                break;
            case 24:
                style.Underline = false;
                break;
            case 27:
                style.Inverse = false;
                break;
            case 39:
                style.Foreground = TextColour();
                break;
            case 49:
                style.Background = TextColour();
                break;
            default: // blink, conceal, strike-through, fonts, ...: not drawn
                break;
            }
        }
    }
}
