// The folder a run ran in, as its facts keep it.
#include "RunHistory.h"

std::string RecordedFolder(std::string folder) {
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
        folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}
