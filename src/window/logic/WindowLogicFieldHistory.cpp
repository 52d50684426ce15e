// The fields' histories: the values each text field and the standard-input box held at the
// last Executes, kept for the user (FieldHistory.h), offered back by a field's drop-down
// and by the input box's menu. Nothing here changes what the user types.
#include "Translate.h"
#include "WindowLogic.h"

#include "FieldHistory.h"
#include "OutputFind.h"
#include "TextCharacters.h"
#include "UserStateFolder.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Characters of an input's first line a menu shows.
constexpr std::size_t kInputLabelCharacters = 40;

FieldHistory UserFieldHistory() {
    return FieldHistory(UserStateFolder());
}

// The text field of that name, if it is one whose values are remembered.
const ControlDescription* HistoryField(const std::string& name) {
    const ControlDescription* control = FindControl(name);
    if (!control || control->Kind != ControlKind::Edit || !control->Setting)
        return nullptr;
    return control;
}

} // namespace

std::string InputHistoryLabel(const std::string& firstLine, std::uint64_t size,
                              TextEncoding encoding) {
    std::string label;
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < firstLine.size() && characters < kInputLabelCharacters) {
        const std::size_t length = std::max<std::size_t>(
            1, CharacterLength(firstLine.data() + at, firstLine.size() - at, encoding));
        // A tab or another control byte would break the menu's line: a blank stands for it.
        if (length == 1 && static_cast<unsigned char>(firstLine[at]) < 0x20)
            label += ' ';
        else
            label.append(firstLine, at, length);
        at += length;
        ++characters;
    }
    if (at < firstLine.size())
        label += "...";
    if (label.empty())
        label = VT_("(空の行)");
    return label + " (" + std::to_string(size) + VT_(" バイト)");
}

std::vector<std::string> WindowLogic::FieldHistoryFor(const std::string& field) {
    std::vector<std::string> values;
    if (HistoryField(field))
        values = UserFieldHistory().Values(field);
    fieldHistoryShown_[field] = values;
    return values;
}

void WindowLogic::TakeFieldHistory(const std::string& field, std::size_t index) {
    const ControlDescription* control = HistoryField(field);
    const std::vector<std::string>& shown = fieldHistoryShown_[field];
    if (!control || index >= shown.size())
        return;
    controls_.SetText(*control->Setting, shown[index]);
}

std::vector<std::string> WindowLogic::InputHistoryItems() {
    inputHistoryShown_ = UserFieldHistory().Inputs();
    std::vector<std::string> items;
    for (const InputHistoryEntry& entry : inputHistoryShown_)
        items.push_back(InputHistoryLabel(entry.FirstLine, entry.Size, BoxTextEncoding()));
    return items;
}

void WindowLogic::TakeInputHistory(std::size_t index) {
    if (index >= inputHistoryShown_.size())
        return;
    const std::optional<std::string> text = FieldHistory::InputText(inputHistoryShown_[index]);
    if (!text)
        throw std::runtime_error(VT_("入力の履歴を読めません: ") + inputHistoryShown_[index].File);
    controls_.ReplaceInputText(*text);
}

void WindowLogic::RecordFieldHistory(const std::string& input) {
    FieldValues values;
    for (const ControlDescription& control : MainWindowControls())
        if (HistoryField(control.Name))
            values.Fields.emplace_back(control.Name, controls_.GetText(*control.Setting));
    values.Input = input;
    std::string problem;
    const std::string folder = UserStateFolder(&problem);
    if (FieldHistory(folder).Record(values) || fieldHistoryFailureShown_)
        return;
    // Once per window: the job runs all the same.
    fieldHistoryFailureShown_ = true;
    const std::string where = folder.empty() ? problem : FieldHistory(folder).FilePath();
    dialogs_.ShowMessage(VT_("入力の履歴を保存できません: ") + where);
}
