// Reading the history back: every run's folder and facts, newest first, and keeping the
// history within its limits.
#include "FileReplace.h"
#include "HistoryFiles.h"
#include "RunFactsFile.h"
#include "RunHistory.h"

#include <algorithm>

namespace {

std::string InFolder(const std::string& folder, const char* name) {
    return folder + HistoryPathSeparator + name;
}

bool IsRunNumber(const std::string& name) {
    return !name.empty() && name.size() <= 18 &&
           name.find_first_not_of("0123456789") == std::string::npos;
}

std::uint64_t SizeOf(const std::string& path) {
    return RegularFileSize(path).value_or(0);
}

// What a run holds on disk, the ring files of a run cut short included.
std::uint64_t KeptBytes(const HistoryEntry& entry) {
    std::uint64_t bytes = 0;
    for (const std::string& file : {entry.InputFile(), entry.OutputFile(), entry.ErrorFile()})
        bytes += SizeOf(file) + SizeOf(file + ".tail");
    return bytes;
}

bool IsBeingRemoved(const std::string& name) {
    const std::string mark = ".removing";
    return name.size() > mark.size() + 1 && name[0] == '.' &&
           name.compare(name.size() - mark.size(), mark.size(), mark) == 0;
}

// Runs ended or cut short, oldest first: those the limits may remove.
std::vector<HistoryEntry> SettledRuns(const std::string& stateFolder) {
    std::vector<HistoryEntry> runs;
    for (HistoryEntry& entry : ListHistory(stateFolder).Entries) {
        if (entry.Facts.Ending != RunEnding::Running)
            runs.push_back(std::move(entry));
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace

std::string GapMark(std::uint64_t bytesLeftOut) {
    return "\n[velbrask: " + std::to_string(bytesLeftOut) + " bytes left out]\n";
}

std::string HistoryEntry::SettingsFile() const {
    return InFolder(Folder, "job.ini");
}
std::string HistoryEntry::InputFile() const {
    return InFolder(Folder, "input");
}
std::string HistoryEntry::OutputFile() const {
    return InFolder(Folder, "stdout");
}
std::string HistoryEntry::ErrorFile() const {
    return InFolder(Folder, "stderr");
}

std::string HistoryFolder(const std::string& stateFolder) {
    return InFolder(stateFolder, "history");
}

HistoryListing ListHistory(const std::string& stateFolder) {
    HistoryListing listing;
    const std::string folder = HistoryFolder(stateFolder);
    for (const FolderItem& item : FolderItems(folder)) {
        // Names starting with "." are runs being removed.
        if (!item.Name.empty() && item.Name[0] == '.')
            continue;
        const std::string path = folder + HistoryPathSeparator + item.Name;
        if (!item.IsFolder || !IsRunNumber(item.Name)) {
            listing.Notes.push_back(path + ": not a run of this history, skipped");
            continue;
        }
        HistoryEntry entry;
        entry.Number = std::stoull(item.Name);
        entry.Folder = path;
        const std::optional<std::string> text = ReadRegularFile(InFolder(path, "run.ini"));
        std::optional<ReadFacts> read;
        if (text)
            read = ParseRunFacts(*text);
        if (!read) {
            listing.Notes.push_back(path +
                                    (text ? ": its run.ini cannot be read as a run's facts, skipped"
                                          : ": no run.ini, skipped"));
            continue;
        }
        entry.Facts = std::move(read->Facts);
        if (read->Running && IsWriterGone(read->Writer)) {
            // What was captured is what its files hold.
            entry.Facts.Ending = RunEnding::Interrupted;
            entry.Facts.InputBytes = SizeOf(entry.InputFile());
            entry.Facts.OutputBytes = SizeOf(entry.OutputFile());
            entry.Facts.ErrorBytes = SizeOf(entry.ErrorFile());
        }
        listing.Entries.push_back(std::move(entry));
    }
    std::sort(listing.Entries.begin(), listing.Entries.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.Number > b.Number; });
    return listing;
}

std::uint64_t HighestRunNumber(const std::string& stateFolder) {
    std::uint64_t highest = 0;
    for (const FolderItem& item : FolderItems(HistoryFolder(stateFolder))) {
        if (IsRunNumber(item.Name))
            highest = std::max<std::uint64_t>(highest, std::stoull(item.Name));
    }
    return highest;
}

void PruneHistory(const std::string& stateFolder, const HistoryLimits& limits) {
    // What a removal cut short left aside goes first (another one going on meanwhile
    // removes the same files; either finishes it).
    for (const FolderItem& item : FolderItems(HistoryFolder(stateFolder))) {
        if (item.IsFolder && IsBeingRemoved(item.Name))
            RemoveTree(HistoryFolder(stateFolder) + HistoryPathSeparator + item.Name);
    }
    std::vector<HistoryEntry> runs = SettledRuns(stateFolder);
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const HistoryEntry& run : runs) {
        sizes.push_back(KeptBytes(run));
        total += sizes.back();
    }
    std::uint64_t count = runs.size();
    for (std::size_t oldest = 0; oldest + 1 < runs.size(); ++oldest) {
        if (count <= limits.MaxRuns && total <= limits.MaxBytes)
            break;
        // Moved aside first, under a name no listing shows, so that nobody reads a run
        // half removed; another recorder pruning at once finds it gone and goes on.
        const HistoryEntry& run = runs[oldest];
        const std::string aside = HistoryFolder(stateFolder) + HistoryPathSeparator + "." +
                                  std::to_string(run.Number) + ".removing";
        if (RenameAside(run.Folder, aside))
            RemoveTree(aside);
        --count;
        total -= sizes[oldest];
    }
}
