// A small stand-in for the line diff: both files read whole and compared by their longest
// common run of lines, in one hunk. Good for small files only.
#include "LineDiff.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// Splits on '\n' and drops it, so '\r' stays in the line. "a\nb\n" gives {"a","b"}, while "a\n\n"
// gives {"a",""}.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "ファイルを開けません: " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return true;
}

} // namespace

LineDiffResult WriteLineDiff(const std::string& leftFile, const std::string& rightFile,
                             const std::string& resultFile, const std::atomic<bool>& cancel) {
    LineDiffResult result;
    std::vector<std::string> left, right;
    if (!ReadLines(leftFile, left, result.Error) || !ReadLines(rightFile, right, result.Error))
        return result;
    const std::size_t n = left.size(), m = right.size();
    // common[i][j]: the longest common run of lines of left[i..] and right[j..].
    std::vector<std::vector<std::uint32_t>> common(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    // Filled from the bottom right, so row i+1 and column j+1 are ready before cell [i][j].
    for (std::size_t i = n; i-- > 0;) {
        // Cancel is checked once per left line.
        if (cancel)
            return result;
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = left[i] == right[j] ? common[i + 1][j + 1] + 1
                                               : std::max(common[i + 1][j], common[i][j + 1]);
    }
    std::ostringstream out;
    out << "--- " << leftFile << "\n+++ " << rightFile << "\n";
    // One hunk spans both files whole, listing every line; it is written even when the files are
    // identical.
    out << "@@ -1," << n << " +1," << m << " @@\n";
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && left[i] == right[j]) {
            out << ' ' << left[i++] << '\n';
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out << '-' << left[i++] << '\n';
            ++result.Removed;
        } else {
            out << '+' << right[j++] << '\n';
            ++result.Added;
        }
    }
    std::ofstream file(resultFile, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Only a failed flush of the written text makes the call fail.
    if (!file.flush()) {
        result.Error = "ファイルに書き込めません: " + resultFile;
        return result;
    }
    result.Identical = result.Added == 0 && result.Removed == 0;
    result.Ok = true;
    return result;
}
