#include "ChooserRules.h"

namespace {

bool ContainsBlank(const std::string& text) {
    return text.find(' ') != std::string::npos;
}

std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

// The base folder follows the folder field as it stands at this moment.
std::string RelativeName(const std::string& fileName, const std::string& folderText,
                         PathStyle style, const std::string& currentDir) {
    UpdateBaseFolder(folderText, style);
    return MakeRelativePath(BaseFolder, ExpandPath(fileName, style, currentDir), style);
}

} // namespace

std::string SingleNameFieldText(const std::string& fileName, bool fullPath,
                                const std::string& folderText, PathStyle style,
                                const std::string& currentDir) {
    const std::string text =
        fullPath ? fileName : RelativeName(fileName, folderText, style, currentDir);
    // The text just formed is tested: a relative name is quoted only when it has a blank.
    return ContainsBlank(text) ? Quoted(text) : text;
}

std::string InputNamesFieldText(const std::vector<std::string>& fileNames, bool fullPath,
                                int inMode, const std::string& folderText, PathStyle style,
                                const std::string& currentDir) {
    const char separator = inMode == 1 ? '+' : ' ';
    std::string text;
    for (const std::string& fileName : fileNames) {
        std::string piece =
            fullPath ? fileName : RelativeName(fileName, folderText, style, currentDir);
        // The full name is tested, not the piece: a relative piece is quoted whenever
        // the full name has a blank.
        if (ContainsBlank(fileName))
            piece = Quoted(piece);
        text += piece + separator;
    }
    if (!text.empty() && text.back() == '+')
        text.pop_back();
    return text;
}
