// Links to files in the output boxes on the Qt window: the boxes ask the logic which parts
// of a line are links (kept per line text until the text or the job's folder and file
// fields change), and a link opened by Ctrl+click, Ctrl+Enter or "リンクを開く" goes to
// the logic's OpenLinkAt.
#include "Translate.h"
#include "Unit1.h"

#include "TMemo.h"

#include <QAction>
#include <QMenu>

namespace {

std::string LinkContextOf(TForm1& window) {
    // What makes a line's links differ besides its text: the folder relative paths are
    // taken against, and the file fields' names, which are links too.
    return window.GetText(SettingKey::Folder) + '\n' + window.GetText(SettingKey::InputFile) +
           '\n' + window.GetText(SettingKey::OutputFile) + '\n' +
           std::to_string(window.GetInteger(SettingKey::InMode));
}

} // namespace

void TForm1::ConnectLinks() {
    for (const OutputBox box : {OutputBox::Output, OutputBox::Error}) {
        TMemo* memo = Box(box);
        memo->SetLinkFinder([this](const std::string& line) { return LinksOfLine(line); });
        // Files may have come or gone by the time a box shows another text.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { links_.Clear(); });
        connect(memo, &TMemo::ViewChanged, this, [this] { links_.Clear(); });
        connect(memo, &TMemo::OpenLinkRequested, this, [this, box](std::size_t byte) {
            RunGuarded([&] { logic_->OpenLinkAt(box, byte); });
        });
    }
}

std::vector<LinkSpan> TForm1::LinksOfLine(const std::string& line) {
    return links_.Links(line, LinkContextOf(*this), [this](const std::string& text) {
        std::vector<LinkSpan> spans;
        for (const OutputLink& link : logic_->LinksInLine(text))
            spans.push_back(LinkSpan{link.Begin, link.End});
        return spans;
    });
}

bool TForm1::OutputLine(OutputBox box, std::size_t offset, std::string& line,
                        std::size_t& lineStart) {
    return Box(box)->LineAt(offset, line, lineStart);
}

void TForm1::AddOpenLinkItem(QMenu& menu, TMemo& memo, std::optional<QPoint> at) {
    const std::optional<std::size_t> link = at ? memo.LinkByteAt(*at) : std::nullopt;
    auto* open = new QAction(QString::fromUtf8(VT_("リンクを開く")), &menu);
    open->setObjectName(QStringLiteral("OpenLink"));
    open->setEnabled(link.has_value());
    const OutputBox box = &memo == ui_.Memo2 ? OutputBox::Output : OutputBox::Error;
    connect(open, &QAction::triggered, this,
            [this, box, link] { RunGuarded([&] { logic_->OpenLinkAt(box, *link); }); });
    QAction* first = menu.actions().value(0);
    menu.insertAction(first, open);
    menu.insertSeparator(first);
}
