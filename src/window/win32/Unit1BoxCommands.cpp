// The text boxes' own commands: a context menu of the window's own for each box (the
// EDIT's menu cannot be extended, and the large-text view has none), with the editing
// commands and "名前を付けて保存...", and in the output boxes "リンクを開く" and "出力（時刻順）"
// (whose window is opened here); Ctrl+S in a box; the large-text view's copy question;
// and the timer that lets the logic follow a save in the background.
#include "Unit1.h"

#include "TextSnapshot.h"
#include "Translate.h"

#include <windowsx.h>

namespace {

enum MenuItem : UINT {
    kUndo = 1,
    kCut,
    kCopy,
    kPaste,
    kDelete,
    kSelectAll,
    kSaveAs,
    kSaveRawAs,
    kOpenLink,
    kTimeOrdered,
    kInputHistory = 100 // and one after another for each remembered input
};

std::string EditText(HWND edit) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    const int length = GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

// Whether each command applies to an EDIT control now.
bool EditApplies(HWND edit, MenuItem item) {
    DWORD from = 0, to = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const bool selected = from != to;
    const bool editable = (GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY) == 0;
    switch (item) {
    case kUndo:
        return editable && SendMessageA(edit, EM_CANUNDO, 0, 0) != 0;
    case kCut:
    case kDelete:
        return editable && selected;
    case kCopy:
        return selected;
    case kPaste:
        return editable && IsClipboardFormatAvailable(CF_TEXT);
    case kSelectAll:
        return GetWindowTextLengthA(edit) > 0;
    default:
        return true;
    }
}

void RunInEdit(HWND edit, MenuItem item) {
    static constexpr UINT kMessages[] = {0, WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR};
    if (item == kSelectAll)
        SendMessageA(edit, EM_SETSEL, 0, -1);
    else if (item >= kUndo && item <= kDelete)
        SendMessageA(edit, kMessages[item], 0, 0);
}

BigTextView::Command ViewCommand(MenuItem item) {
    using C = BigTextView::Command;
    static constexpr C kCommands[] = {C::Undo,  C::Undo,   C::Cut,      C::Copy,
                                      C::Paste, C::Delete, C::SelectAll};
    return kCommands[item];
}

} // namespace

const char* TForm1::BoxOf(HWND window) const {
    if (window == nullptr)
        return nullptr;
    if (window == Control("Memo1"))
        return "Memo1";
    for (const auto& [box, name] :
         {std::pair<const LiveOutputBox*, const char*>{&outputBox_, "Memo2"},
          {&errorBox_, "Memo3"}}) {
        if (window == box->Edit() || (box->View() && window == box->View()->Handle()))
            return name;
    }
    return nullptr;
}

bool TForm1::ShowBoxMenu(HWND window, LPARAM at) {
    const char* memo = BoxOf(window);
    if (memo == nullptr)
        return false;
    POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: at the box's top left corner.
        RECT area{};
        GetWindowRect(window, &area);
        place = POINT{area.left + 8, area.top + 8};
    }
    BigTextView* view = BigTextView::Of(window);
    const auto applies = [&](MenuItem item) {
        return view ? view->Applies(ViewCommand(item)) : EditApplies(window, item);
    };
    HMENU menu = CreatePopupMenu();
    const auto add = [&](MenuItem item, const char* text) {
        AppendMenuA(menu, MF_STRING | (item >= kSaveAs || applies(item) ? 0u : MF_GRAYED), item,
                    text);
    };
    // In an output box, the link where the menu was asked for (at the caret from the keyboard).
    const std::optional<OutputBox> output = OutputBoxOf(window);
    std::optional<std::size_t> link;
    if (output) {
        const std::optional<std::size_t> offset =
            at == -1 ? std::optional<std::size_t>(CaretOffset(window))
                     : OffsetAtScreenPoint(window, place);
        if (offset)
            link = LinkNear(*output, *offset);
        AppendMenuA(menu, MF_STRING | (link ? 0u : MF_GRAYED), kOpenLink,
                    VT_("リンクを開く(&O)\tCtrl+Enter"));
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    }
    add(kUndo, VT_("元に戻す(&U)"));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(kCut, VT_("切り取り(&T)"));
    add(kCopy, VT_("コピー(&C)"));
    add(kPaste, VT_("貼り付け(&P)"));
    add(kDelete, VT_("削除(&D)"));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(kSelectAll, VT_("すべて選択(&A)"));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(kSaveAs, VT_("名前を付けて保存..."));
    if (std::string(memo) == "Memo1")
        AppendInputHistoryMenu(menu, kInputHistory);
    if (std::string(memo) != "Memo1") {
        // The run's bytes as the program wrote them, escapes and CRs included.
        add(kSaveRawAs, VT_("受信したままのバイトを保存..."));
        AppendMenuA(menu, MF_STRING, kTimeOrdered, VT_("出力（時刻順）"));
    }
    const auto chosen =
        static_cast<MenuItem>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                             place.x, place.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen >= kInputHistory)
        TakeInputHistory(chosen - kInputHistory);
    else if (chosen == kOpenLink && output && link)
        logic_.RunGuarded([&] { logic_.OpenLinkAt(*output, *link); });
    else if (chosen == kSaveAs)
        Raise(memo, WindowEvent::SaveAs);
    else if (chosen == kTimeOrdered)
        Raise("N4", WindowEvent::Click);
    else if (chosen == kSaveRawAs)
        Raise(memo, WindowEvent::SaveRawAs);
    else if (chosen >= kUndo && chosen <= kSelectAll && view)
        view->Run(ViewCommand(chosen));
    else if (chosen >= kUndo && chosen <= kSelectAll)
        RunInEdit(window, chosen);
    return true;
}

// Ctrl+S in a box saves it; Ctrl+Enter or Ctrl+click on a link in an output box opens it.
bool TForm1::BoxKey(const MSG& message) {
    if (OpenLinkByInput(message))
        return true;
    if (message.message != WM_KEYDOWN || message.wParam != 'S' || GetKeyState(VK_CONTROL) >= 0 ||
        GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0)
        return false;
    const char* memo = BoxOf(message.hwnd);
    if (memo == nullptr)
        return false;
    Raise(memo, WindowEvent::SaveAs);
    return true;
}

void TForm1::SetMenuChecked(const std::string& item, bool checked) {
    const std::vector<const MenuItemDescription*>& items = MainWindowMenuItems();
    for (std::size_t number = 0; number < items.size(); ++number) {
        if (item == items[number]->Name)
            CheckMenuItem(menu_, static_cast<UINT>(kFirstMenuItemId + number),
                          MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

std::shared_ptr<const TextSnapshot> TForm1::BoxSnapshot(const std::string& memo) {
    if (memo == "Memo1")
        return std::make_shared<TextSnapshot>(EditText(Control("Memo1")));
    LiveOutputBox& box = Box(memo == "Memo2" ? OutputBox::Output : OutputBox::Error);
    if (!box.IsLarge() || !box.View())
        return std::make_shared<TextSnapshot>(EditText(box.Edit()));
    // The view holds LF line breaks and shows them as the EDIT would, as CR LF.
    std::shared_ptr<TextSnapshot> text = box.View()->Text().Snapshot();
    text->LfShownAsCrLf = true;
    return text;
}

void TForm1::SetTimer(bool on) {
    if (on)
        ::SetTimer(window_, kLogicTimerId, static_cast<UINT>(kTimerMilliseconds), nullptr);
    else
        KillTimer(window_, kLogicTimerId);
}

void TForm1::ShowTimeOrderedView() {
    if (!timeOrdered_)
        timeOrdered_ = std::make_unique<TimeOrderedWindow>(
            [this]() -> const TimedOutput& { return logic_.ShownOutput(); }, window_);
    timeOrdered_->ShowAndRaise();
}
