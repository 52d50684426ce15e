// The fields' histories on Win32: Alt+Down or F4 in a text field opens its remembered values
// (WindowLogic::FieldHistoryFor) in a list under it, while the field keeps the focus: Up
// and Down choose, Enter takes, Esc closes; losing the focus closes it too. The value taken
// goes to the logic, which sets the field. The standard-input box's menu lists the
// remembered inputs.
#include "Unit1.h"

#include <commctrl.h>

namespace {

bool Held(int key) {
    return GetKeyState(key) < 0;
}

// The list closes once its field loses the focus (a click elsewhere, another window).
LRESULT CALLBACK FieldFocus(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR list) {
    if (message == WM_KILLFOCUS)
        reinterpret_cast<FieldHistoryList*>(list)->Close();
    return DefSubclassProc(field, message, wParam, lParam);
}

// "&" would mark a shortcut key in a menu's text.
std::string MenuText(const std::string& text) {
    std::string escaped;
    for (const char c : text)
        escaped += c == '&' ? std::string("&&") : std::string(1, c);
    return escaped;
}

} // namespace

const char* TForm1::HistoryFieldOf(HWND window) const {
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
        if (window != nullptr && window == Control(name))
            return name;
    return nullptr;
}

void TForm1::WireFieldHistory() {
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
        SetWindowSubclass(Control(name), &FieldFocus, 0,
                          reinterpret_cast<DWORD_PTR>(&fieldHistory_));
}

bool TForm1::FieldHistoryKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const char* field = HistoryFieldOf(message.hwnd);
    const WPARAM key = message.wParam;
    // A modifier pressed alone is the start of a combination, not typing.
    if (!field || key == VK_MENU || key == VK_SHIFT || key == VK_CONTROL)
        return false;
    if (Held(VK_CONTROL) || Held(VK_SHIFT)) {
        fieldHistory_.Close();
        return false;
    }
    const bool alt = Held(VK_MENU) || (message.lParam & (LPARAM(1) << 29)) != 0;
    const bool toggle = (key == VK_F4 && !alt) || ((key == VK_DOWN || key == VK_UP) && alt);
    if (!fieldHistory_.IsOpenFor(message.hwnd)) {
        if (!toggle || key == VK_UP)
            return false;
        OpenFieldHistory(message.hwnd, field);
        return true;
    }
    if (toggle || key == VK_ESCAPE) {
        fieldHistory_.Close();
    } else if (key == VK_UP || key == VK_DOWN) {
        fieldHistory_.Move(key == VK_UP ? -1 : 1);
    } else if (key == VK_PRIOR || key == VK_NEXT) {
        fieldHistory_.Move(key == VK_PRIOR ? -FieldHistoryList::kVisibleRows
                                           : FieldHistoryList::kVisibleRows);
    } else if (key == VK_RETURN) {
        TakeFieldHistory(field, fieldHistory_.Chosen());
    } else {
        // Typing goes on in the field as ever; the list no longer fits it.
        fieldHistory_.Close();
        return false;
    }
    return true;
}

void TForm1::OpenFieldHistory(HWND edit, const std::string& field) {
    std::vector<std::string> values;
    logic_.RunGuarded([&] { values = logic_.FieldHistoryFor(field); });
    if (values.empty())
        return;
    fieldHistory_.Open(window_, edit, values,
                       [this, field](int row) { TakeFieldHistory(field, row); });
}

void TForm1::TakeFieldHistory(const std::string& field, int row) {
    fieldHistory_.Close();
    if (row >= 0)
        logic_.RunGuarded([&] { logic_.TakeFieldHistory(field, static_cast<std::size_t>(row)); });
}

void TForm1::AppendInputHistoryMenu(HMENU menu, UINT firstId) {
    std::vector<std::string> items;
    logic_.RunGuarded([&] { items = logic_.InputHistoryItems(); });
    HMENU inputs = CreatePopupMenu();
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuA(inputs, MF_STRING, firstId + static_cast<UINT>(i), MenuText(items[i]).c_str());
    AppendMenuA(menu, MF_POPUP | (items.empty() ? MF_GRAYED : 0u),
                reinterpret_cast<UINT_PTR>(inputs), "入力の履歴");
}

void TForm1::TakeInputHistory(std::size_t index) {
    logic_.RunGuarded([&] { logic_.TakeInputHistory(index); });
}

// One replacement of the selection, which the EDIT undoes in one step.
void TForm1::ReplaceInputText(const std::string& text) {
    HWND memo = Control("Memo1");
    SendMessageA(memo, EM_SETSEL, 0, -1);
    SendMessageA(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}
