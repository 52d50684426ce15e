// Links to files in the output boxes: which text is one, and opening it in the editor.
#include "Translate.h"
#include "WindowLogic.h"

#include "LinkEditor.h"
#include "ProgramFolder.h"

#include <string>

std::vector<OutputLink> WindowLogic::LinksInLine(const std::string& line) {
    const JobSettings job = CurrentJob();
    // The folder is set again on each call, from the Folder field as it reads now, before the line
    // is scanned.
    linkTargets_.UseFolder(JobFolderPath(job.Folder));
    return linkTargets_.Links(line, FieldFileNames(job.InputFile, job.InMode(), job.OutputFile));
}

bool WindowLogic::OpenLinkAt(OutputBox box, std::size_t offset) {
    std::string line;
    std::size_t lineStart = 0;
    // No line at that offset, or an offset before the line's start, means no link was clicked.
    if (!controls_.OutputLine(box, offset, line, lineStart) || offset < lineStart)
        return false;
    const std::size_t inLine = offset - lineStart;
    for (const OutputLink& link : LinksInLine(line)) {
        // A link covers [Begin, End): with Begin 4 and End 10, offsets 4 through 9 open it, 10
        // does not.
        if (link.Begin <= inLine && inLine < link.End) {
            OpenLink(link);
            return true;
        }
    }
    return false;
}

void WindowLogic::OpenLink(const OutputLink& link) {
    std::string program;
    // A nonzero result is an error number; `program` names the editor tried, for the hint.
    if (const int error =
            StartLinkEditor(link.File, link.Line, link.Column, CurrentEditorEnvironment(), program))
        dialogs_.ShowMessage(Substitute(VT_("実行できません (%1)"), {std::to_string(error)}) +
                             EditorFailureHint(program));
}
