// Links to files in the output boxes: the lines the logic looks for them in, taken from
// the box's EDIT (CR LF line breaks, counted here as LF) or its large view; Ctrl+click in
// the EDIT and Ctrl+Enter in either, the view's own drawing and clicks wired to the logic.
// The EDIT cannot draw them: there they open but do not show.
#include "Unit1.h"

#include "EditLines.h"

#include <algorithm>

namespace {

// The output box's memo is named "Memo2"; the error box's is "Memo3".
const char* MemoOf(OutputBox box) {
    return box == OutputBox::Output ? "Memo2" : "Memo3";
}

} // namespace

void TForm1::WireLinks() {
    for (OutputBox which : {OutputBox::Output, OutputBox::Error}) {
        // Each line's links come back as Begin/End byte pairs counted from the line's start,
        // collected inside the logic's guard.
        auto source = [this](const std::string& line) {
            std::vector<std::pair<std::size_t, std::size_t>> ranges;
            logic_.RunGuarded([&] {
                for (const OutputLink& link : logic_.LinksInLine(line))
                    ranges.emplace_back(link.Begin, link.End);
            });
            return ranges;
        };
        // Capturing `which` sends each box's link openings to that box.
        auto opener = [this, which](std::size_t offset) {
            bool opened = false;
            logic_.RunGuarded([&] { opened = logic_.OpenLinkAt(which, offset); });
            return opened;
        };
        Box(which).SetLinks(source, opener);
    }
}

bool TForm1::OutputLine(OutputBox box, std::size_t offset, std::string& line,
                        std::size_t& lineStart) {
    LiveOutputBox& output = Box(box);
    // A large box with a view reads the line from the view; every other box reads it from its
    // memo's EDIT text.
    if (output.IsLarge() && output.View())
        return output.View()->LineAround(offset, line, lineStart);
    EditMatches* edit = MatchesOf(MemoOf(box));
    if (!edit)
        return false;
    edit->TextChanged();
    return LfLineAround(edit->Text(), offset, line, lineStart);
}

std::optional<OutputBox> TForm1::OutputBoxOf(HWND window) const {
    const char* memo = BoxOf(window);
    // Windows that are not memos, and the input memo "Memo1", are no output box; any memo other
    // than "Memo2" counts as the error box.
    if (memo == nullptr || std::string(memo) == "Memo1")
        return std::nullopt;
    return std::string(memo) == "Memo2" ? OutputBox::Output : OutputBox::Error;
}

std::optional<std::size_t> TForm1::LinkNear(OutputBox box, std::size_t offset) {
    // The offset itself is tried first, then the byte before it, so a caret just past a link's end
    // still finds it. For example, with a link at [5, 10) in a line starting at 0 and the caret at
    // 10, 10 misses and 9 hits, so 9 is returned.
    for (std::size_t at : {offset, offset - 1}) {
        // At offset 0, `offset - 1` wraps to the largest size_t and is skipped.
        if (at == static_cast<std::size_t>(-1))
            continue;
        std::string line;
        std::size_t lineStart = 0;
        // `at < lineStart` keeps `at - lineStart` below from wrapping.
        if (!OutputLine(box, at, line, lineStart) || at < lineStart)
            continue;
        bool found = false;
        logic_.RunGuarded([&] {
            for (const OutputLink& link : logic_.LinksInLine(line))
                found = found || (link.Begin <= at - lineStart && at - lineStart < link.End);
        });
        if (found)
            return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> TForm1::OffsetAtScreenPoint(HWND window, POINT point) {
    ScreenToClient(window, &point);
    if (BigTextView* view = BigTextView::Of(window))
        return view->ByteAtPoint(point);
    const std::optional<OutputBox> box = OutputBoxOf(window);
    EditMatches* edit = box ? MatchesOf(MemoOf(*box)) : nullptr;
    if (!edit)
        return std::nullopt;
    edit->TextChanged();
    // The EDIT's position at the point is turned into an offset in the LF-counted text the lines
    // come from.
    return LfOffsetOf(edit->Text(), edit->ByteAtPoint(point));
}

std::size_t TForm1::CaretOffset(HWND window) {
    if (BigTextView* view = BigTextView::Of(window))
        return view->Cursor();
    const std::optional<OutputBox> box = OutputBoxOf(window);
    EditMatches* edit = box ? MatchesOf(MemoOf(*box)) : nullptr;
    if (!edit)
        return 0;
    edit->TextChanged();
    return LfOffsetOf(edit->Text(), edit->SelectionStart());
}

// Ctrl+Enter where no link is types its line break as before.
bool TForm1::OpenLinkByInput(const MSG& message) {
    // A click needs Ctrl held with it; for Enter, the Ctrl, Shift and Alt states are checked
    // further down.
    const bool click = message.message == WM_LBUTTONDOWN && (message.wParam & MK_CONTROL);
    const bool key = message.message == WM_KEYDOWN && message.wParam == VK_RETURN;
    if (!click && !key)
        return false;
    const std::optional<OutputBox> box = OutputBoxOf(message.hwnd);
    if (!box)
        return false;
    std::optional<std::size_t> offset;
    // Clicks in the large view are left to the view's own click handling.
    if (click && !BigTextView::Of(message.hwnd)) {
        // The cast to short keeps negative client coordinates negative.
        POINT point{static_cast<short>(LOWORD(message.lParam)),
                    static_cast<short>(HIWORD(message.lParam))};
        ClientToScreen(message.hwnd, &point);
        offset = OffsetAtScreenPoint(message.hwnd, point);
    } else if (key && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
               GetKeyState(VK_MENU) >= 0) {
        offset = CaretOffset(message.hwnd);
    }
    if (!offset)
        return false;
    const std::optional<std::size_t> link = LinkNear(*box, *offset);
    if (!link)
        return false;
    // The input is reported handled once a link was found, whether or not it opened.
    logic_.RunGuarded([&] { logic_.OpenLinkAt(*box, *link); });
    return true;
}
