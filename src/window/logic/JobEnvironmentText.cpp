/*
 * Turns a JobEnvironment into the dialog's texts and reads them back. ChoiceFor joins the
 * variables with LF and the removed names with ";", and formats the limit. ReadChoice splits the
 * variable text with Lines, checks each line's name and value, then each removed name, then the
 * limit. It fills a fresh JobEnvironment and copies it into the caller's only after every check
 * passes, so a failure leaves the caller's environment unchanged.
 */
#include "JobEnvironmentText.h"
#include "Translate.h"

#include <vector>

namespace {

// Splits at LF, CR LF or a lone CR. Because the loop also runs when `at` equals the size, a final
// break yields a trailing empty line and empty text yields one empty line: "a\r\nb\n" gives "a",
// "b", "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        if (end == text.size())
            break;
        // Checks for CR LF first so the pair counts as one break and skips two bytes; a lone CR or
        // LF skips one.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

} // namespace

JobEnvironmentChoice ChoiceFor(const JobEnvironment& environment, bool color) {
    JobEnvironmentChoice choice;
    // Separators go only between items, so a single variable has no leading LF.
    for (const EnvironmentVariable& variable : environment.Set)
        choice.Variables +=
            (choice.Variables.empty() ? "" : "\n") + variable.Name + "=" + variable.Value;
    for (const std::string& name : environment.Unset)
        choice.Unset += (choice.Unset.empty() ? "" : ";") + name;
    choice.TimeLimit = TimeLimitText(environment.TimeLimitMilliseconds);
    choice.Color = color;
    return choice;
}

std::string ReadChoice(const JobEnvironmentChoice& choice, JobEnvironment& environment) {
    // Filled locally and assigned to `environment` only at the end, which is what keeps the
    // caller's copy intact on any early return.
    JobEnvironment read;
    const std::vector<std::string> lines = Lines(choice.Variables);
    // Blank lines are skipped but still counted, so i + 1 is the line's number in the text as the
    // user sees it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (TrimBlanks(lines[i]).empty())
            continue;
        const std::optional<EnvironmentVariable> variable = SplitEnvironmentLine(lines[i]);
        std::string problem = variable ? EnvironmentNameProblem(variable->Name)
                                       : VT_("「名前=値」の形ではありません");
        // The value is checked only when the name raised no problem, so a bad name is the problem
        // reported for that line.
        if (problem.empty())
            problem = EnvironmentValueProblem(variable->Value);
        if (!problem.empty())
            return std::to_string(i + 1) + VT_(" 行目: ") + problem + ": " + lines[i];
        read.Set.push_back(*variable);
    }
    for (const std::string& name : SplitNameList(choice.Unset)) {
        const std::string problem = EnvironmentNameProblem(name);
        if (!problem.empty())
            return VT_("削除する変数: ") + problem + ": " + name;
        read.Unset.push_back(name);
    }
    // The limit is checked only after every variable line and removed name has passed.
    const std::optional<std::int64_t> limit = ParseTimeLimit(choice.TimeLimit);
    if (!limit)
        return VT_("時間制限: 秒数として読めません: ") + choice.TimeLimit;
    read.TimeLimitMilliseconds = *limit;
    environment = read;
    return {};
}
