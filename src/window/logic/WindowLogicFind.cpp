// The find bar's events: the logic is OutputFind's; here the focus moves with the bar.
#include "OutputFind.h"
#include "WindowLogic.h"

void WindowLogic::OpenFind(const std::string& box) {
    find_->Open(box);
    // A second Ctrl+F comes here too: the front end selects the pattern's text.
    controls_.FocusButton("Edit7");
}

void WindowLogic::Memo1Find() {
    OpenFind("Memo1");
}

void WindowLogic::Memo2Find() {
    OpenFind("Memo2");
}

void WindowLogic::Memo3Find() {
    OpenFind("Memo3");
}

void WindowLogic::Memo1Change() {
    find_->BoxChanged("Memo1");
}

void WindowLogic::Memo2Change() {
    find_->BoxChanged("Memo2");
}

void WindowLogic::Memo3Change() {
    find_->BoxChanged("Memo3");
}

void WindowLogic::Edit7Change() {
    find_->PatternChanged();
}

void WindowLogic::CheckBox8Click() {
    find_->FilterClicked();
}

void WindowLogic::Button12Click() {
    find_->Previous();
}

void WindowLogic::Button13Click() {
    find_->Next();
}

void WindowLogic::Button14Click() {
    const std::string box = find_->Close();
    if (!box.empty())
        controls_.FocusButton(box);
}

bool WindowLogic::FindTick() {
    bool pending = false;
    RunGuarded([&] { pending = find_->Tick(); });
    return pending;
}

std::vector<TextMatch> WindowLogic::FindMatchesIn(const std::string& box, std::size_t from,
                                                  std::size_t to) const {
    return find_->MatchesIn(box, from, to);
}

void WindowLogic::FindPoll() {
    find_->Poll();
}
