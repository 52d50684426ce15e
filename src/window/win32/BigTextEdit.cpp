// Editing in the large-text view: the cursor and its keys, typing (double-byte characters
// too), deleting, the clipboard, and undo and redo through the text model.
#include "BigTextView.h"

#include "OutputCapture.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool Held(int key) {
    return GetKeyState(key) < 0;
}

// Line breaks as the text holds them: CR LF and a lone CR become LF.
std::string TextLines(const char* text, std::size_t size) {
    std::string lines;
    lines.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < size && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

// `text` (in the code page) as the clipboard's Unicode text, ending in NUL; null when it
// does not fit the conversion's limit or memory.
HGLOBAL WideClipboardText(const std::string& text) {
    if (text.size() >= static_cast<std::size_t>(INT_MAX))
        return nullptr;
    const int size = static_cast<int>(text.size()) + 1;
    const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, nullptr, 0);
    if (units <= 0)
        return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(units) * sizeof(wchar_t));
    if (!memory)
        return nullptr;
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, static_cast<wchar_t*>(GlobalLock(memory)),
                        units);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

bool BigTextView::OnKey(WPARAM key) {
    const bool control = Held(VK_CONTROL) && !Held(VK_MENU);
    const bool shift = Held(VK_SHIFT);
    if (control) {
        switch (key) {
        case 'A':
            Run(Command::SelectAll);
            return true;
        case 'C':
        case VK_INSERT:
            CopySelection();
            return true;
        case 'X':
            if (!readOnly_ && CopySelection())
                ReplaceSelection(std::string(), false);
            return true;
        case 'V':
            Paste();
            return true;
        case 'Z':
            UndoStep(!shift);
            return true;
        case 'Y':
            UndoStep(false);
            return true;
        default:
            break;
        }
    }
    if (shift && key == VK_INSERT) {
        Paste();
        return true;
    }
    const int page = std::max(1, VisibleRows() - 1);
    switch (key) {
    case VK_HOME:
        if (control) {
            cursor_ = 0;
            if (!shift)
                anchor_ = cursor_;
            text_.EndTypingRun();
            ScrollToTop();
        } else {
            MoveTo(RowEdge(cursor_, false), shift);
        }
        return true;
    case VK_END:
        if (control) {
            text_.IndexAll();
            cursor_ = text_.Size();
            if (!shift)
                anchor_ = cursor_;
            text_.EndTypingRun();
            ScrollToLast();
        } else {
            MoveTo(RowEdge(cursor_, true), shift);
        }
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        // The view moves a page and the cursor with it, keeping its place on the screen.
        const int rows = key == VK_NEXT ? page : -page;
        ScrollRows(rows);
        if (!readOnly_) {
            cursor_ = RowsAway(cursor_, rows);
            if (!shift)
                anchor_ = cursor_;
            text_.EndTypingRun();
            Repaint();
        }
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        // No cursor while the text grows: the keys scroll.
        if (readOnly_)
            ScrollRows(key == VK_DOWN ? 1 : -1);
        else
            MoveTo(RowsAway(cursor_, key == VK_DOWN ? 1 : -1), shift);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        MoveTo(Stepped(cursor_, key == VK_RIGHT), shift);
        return true;
    case VK_BACK:
    case VK_DELETE:
        if (readOnly_)
            return true;
        if (shift && key == VK_DELETE) {
            if (CopySelection())
                ReplaceSelection(std::string(), false);
        } else if (HasSelection()) {
            ReplaceSelection(std::string(), false);
        } else {
            DeleteNext(key == VK_DELETE);
        }
        return true;
    case VK_RETURN:
        if (!readOnly_)
            Type("\n");
        return true;
    default:
        return false;
    }
}

// Bytes typed one message each: a double-byte character comes as its two bytes.
void BigTextView::OnChar(unsigned char typed) {
    if (readOnly_)
        return;
    if (pendingLead_ >= 0) {
        const char character[2] = {static_cast<char>(pendingLead_), static_cast<char>(typed)};
        pendingLead_ = -1;
        Type(std::string(character, 2));
    } else if (typed < 0x20 || typed == 0x7F) {
        // Control keys (Enter, BackSpace, Ctrl with a letter) act as keys, not as text.
    } else if (IsDBCSLeadByteEx(CP_ACP, typed)) {
        pendingLead_ = typed;
    } else {
        Type(std::string(1, static_cast<char>(typed)));
    }
}

void BigTextView::Type(const std::string& bytes) {
    if (!readOnly_)
        ReplaceSelection(bytes, true);
}

// One character to the left or right; a line break is one place.
std::size_t BigTextView::Stepped(std::size_t from, bool forward) {
    const Shown shown = ShowAt(from);
    const std::size_t offset = from - shown.From;
    if (forward) {
        if (offset < shown.Bytes.size())
            return shown.From + StepOn(shown.Bytes, offset);
        if (LastPiece(shown.At))
            return from;
        const Shown next = Show(text_.Next(shown.At));
        return shown.Breaks ? next.From : next.From + StepOn(next.Bytes, 0);
    }
    if (offset > 0)
        return shown.From + StepBack(shown.Bytes, offset);
    if (shown.At.Number == 0)
        return from;
    const Shown previous = Show(text_.Previous(shown.At));
    const std::size_t end = previous.Bytes.size();
    return previous.From + (previous.Breaks ? end : StepBack(previous.Bytes, end));
}

// The place `rows` rows up (negative) or down, as near as the rows allow to the same x.
std::size_t BigTextView::RowsAway(std::size_t from, int rows) {
    Shown shown = ShowAt(from);
    int row = RowOf(shown, from);
    const auto rowBytes = [](const Shown& piece, int index) {
        const auto at = static_cast<std::size_t>(index);
        const std::size_t end =
            at + 1 < piece.Rows.size() ? piece.Rows[at + 1] : piece.Bytes.size();
        return std::string_view(piece.Bytes).substr(piece.Rows[at], end - piece.Rows[at]);
    };
    const int x = XOf(rowBytes(shown, row),
                      from - shown.From - shown.Rows[static_cast<std::size_t>(row)], widths_);
    row += rows;
    while (row < 0 && shown.At.Number > 0) {
        shown = Show(text_.Previous(shown.At));
        row += static_cast<int>(shown.Rows.size());
    }
    for (;;) {
        const int count = static_cast<int>(shown.Rows.size());
        if (row < count)
            break;
        if (LastPiece(shown.At))
            break;
        row -= count;
        shown = Show(text_.Next(shown.At));
    }
    row = std::clamp(row, 0, static_cast<int>(shown.Rows.size()) - 1);
    const std::string_view bytes = rowBytes(shown, row);
    std::size_t at = ByteAtX(bytes, x, widths_);
    if (at == bytes.size() && static_cast<std::size_t>(row) + 1 < shown.Rows.size())
        at = StepBack(bytes, at); // a wrapped row's end is the next row's start
    return shown.From + shown.Rows[static_cast<std::size_t>(row)] + at;
}

// The start or end of the row the place is on; a wrapped row ends before its last
// character, so that the cursor stays on its row.
std::size_t BigTextView::RowEdge(std::size_t from, bool end) {
    const Shown shown = ShowAt(from);
    const auto row = static_cast<std::size_t>(RowOf(shown, from));
    const std::size_t start = shown.Rows[row];
    if (!end)
        return shown.From + start;
    if (row + 1 == shown.Rows.size())
        return shown.From + shown.Bytes.size();
    const std::size_t next = shown.Rows[row + 1];
    return shown.From + start +
           StepBack(std::string_view(shown.Bytes).substr(start, next - start), next - start);
}

void BigTextView::MoveTo(std::size_t place, bool keepAnchor) {
    // No cursor while the text grows: the view stays where it is (or follows the end).
    if (readOnly_)
        return;
    text_.EndTypingRun();
    cursor_ = place;
    if (!keepAnchor)
        anchor_ = place;
    EnsureCursorVisible();
}

// Scrolls as little as needed for the cursor's row to show.
void BigTextView::EnsureCursorVisible() {
    const Shown shown = ShowAt(cursor_);
    const int row = RowOf(shown, cursor_);
    const int visible = VisibleRows();
    if (shown.At.Number < top_.Number || (shown.At.Number == top_.Number && row < topRow_)) {
        top_ = shown.At;
        topRow_ = row;
        lift_ = 0;
    } else {
        // Rows from the top of the view to the cursor's row, counted as far as a screen.
        int rows = -topRow_;
        Piece at = top_;
        while (at.Number < shown.At.Number && rows < visible) {
            rows += static_cast<int>(Show(at).Rows.size());
            at = text_.Next(at);
        }
        if (at.Number == shown.At.Number)
            rows += row;
        if (rows >= visible) {
            top_ = shown.At;
            topRow_ = row;
            ScrollRows(1 - visible);
            return;
        }
    }
    follow_ = ShowsEnd();
    SyncScrollBar();
    Repaint();
}

void BigTextView::ReplaceSelection(const std::string& bytes, bool typing) {
    const std::size_t low = std::min(anchor_, cursor_);
    const std::size_t high = std::max(anchor_, cursor_);
    if (low == high && bytes.empty())
        return;
    text_.Replace(low, high - low, bytes, typing && low == high);
    AfterChange(low, bytes.size());
}

// BackSpace or Delete without a selection: the character before or after the cursor.
void BigTextView::DeleteNext(bool forward) {
    const std::size_t other = Stepped(cursor_, forward);
    const std::size_t low = std::min(cursor_, other);
    const std::size_t high = std::max(cursor_, other);
    if (low == high)
        return;
    text_.Replace(low, high - low, std::string_view(), true);
    AfterChange(low, 0);
}

// After a change at `at` that put in `inserted` bytes: the view keeps its place in the
// renumbered index and the cursor goes after the bytes put in.
void BigTextView::AfterChange(std::size_t at, std::size_t inserted) {
    pendingLead_ = -1;
    top_ = text_.Relocate(top_);
    topRow_ = std::min(topRow_, static_cast<int>(Show(top_).Rows.size()) - 1);
    lift_ = 0;
    anchor_ = cursor_ = at + inserted;
    StartIndexing();
    EnsureCursorVisible();
    NotifyChange();
}

void BigTextView::UndoStep(bool undo) {
    if (readOnly_)
        return;
    const auto change = undo ? text_.Undo() : text_.Redo();
    if (!change) {
        MessageBeep(MB_OK);
        return;
    }
    AfterChange(change->At, change->Inserted);
}

std::string BigTextView::SelectedBytes() const {
    const std::size_t low = std::min(anchor_, cursor_);
    std::string bytes(std::max(anchor_, cursor_) - low, '\0');
    if (!bytes.empty())
        text_.Read(low, bytes.size(), bytes.data());
    return bytes;
}

// The selection as text on the clipboard, with CR LF line breaks, in the code page and
// as Unicode, as an EDIT control puts it; false when nothing was copied (nothing
// selected, a large copy the user declined, or no memory for it).
bool BigTextView::CopySelection() {
    if (!HasSelection())
        return false;
    if (copyQuestion_ && !copyQuestion_(std::max(anchor_, cursor_) - std::min(anchor_, cursor_)))
        return false;
    const std::string bytes = SelectedBytes();
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16 + 1);
    for (const char character : bytes) {
        if (character == '\n')
            text += '\r';
        text += character;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    HGLOBAL wide = WideClipboardText(text);
    if (!OpenClipboard(window_)) {
        GlobalFree(memory);
        if (wide)
            GlobalFree(wide);
        return false;
    }
    EmptyClipboard();
    const bool copied = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!copied)
        GlobalFree(memory);
    if (wide && SetClipboardData(CF_UNICODETEXT, wide) == nullptr)
        GlobalFree(wide);
    CloseClipboard();
    return copied;
}

void BigTextView::Paste() {
    if (readOnly_ || !OpenClipboard(window_))
        return;
    std::string bytes;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const auto* text = static_cast<const char*>(GlobalLock(memory))) {
            const std::size_t size = strnlen(text, GlobalSize(memory));
            bytes = TextLines(text, size);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    if (!bytes.empty())
        ReplaceSelection(bytes, false);
}
