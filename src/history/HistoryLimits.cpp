// The history's limits, in the state folder's history.ini.
#include "HistoryFiles.h"
#include "ProfileFile.h"
#include "RunHistory.h"

#include <cstdlib>

namespace {

// The same file holds the recording switch.
std::string LimitsFile(const std::string& stateFolder) {
    return stateFolder + HistoryPathSeparator + "history.ini";
}

// A count of at least 1 in plain decimal digits; anything else keeps the default.
void ReadCount(const std::optional<std::string>& text, std::uint64_t& value) {
    // At most 19 digits: 9999999999999999999 is below 2^64, so strtoull cannot overflow.
    if (!text || text->empty() || text->size() > 19 ||
        text->find_first_not_of("0123456789") != std::string::npos)
        return;
    const std::uint64_t read = std::strtoull(text->c_str(), nullptr, 10);
    // "0" passes the digit check but leaves the default in place.
    if (read > 0)
        value = read;
}

} // namespace

HistoryLimits ReadHistoryLimits(const std::string& stateFolder) {
    HistoryLimits limits;
    // Values come back in the order asked: index 0 is MaxRuns, index 1 is MaxBytes.
    const auto values = ReadProfileStrings({{"History", "MaxRuns"}, {"History", "MaxBytes"}},
                                           LimitsFile(stateFolder));
    ReadCount(values[0], limits.MaxRuns);
    ReadCount(values[1], limits.MaxBytes);
    return limits;
}

bool WriteHistoryLimits(const std::string& stateFolder, const HistoryLimits& limits) {
    return WriteProfileStrings({{"History", "MaxRuns", std::to_string(limits.MaxRuns)},
                                {"History", "MaxBytes", std::to_string(limits.MaxBytes)}},
                               LimitsFile(stateFolder));
}
