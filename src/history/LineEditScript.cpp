#include "LineEditScript.h"

#include <algorithm>

namespace {

using Index = std::int64_t;

// Joins an edit at (x, y) to the last block when it continues it.
void AddEdit(std::vector<DiffBlock>& blocks, std::uint64_t x, std::uint64_t y, bool removal) {
    if (blocks.empty() || blocks.back().LeftStart + blocks.back().LeftCount != x ||
        blocks.back().RightStart + blocks.back().RightCount != y)
        blocks.push_back(DiffBlock{x, 0, y, 0});
    ++(removal ? blocks.back().LeftCount : blocks.back().RightCount);
}

// The shortest script for a[0, n) against b[0, m), both non-empty, found by following
// each diagonal's furthest point for d = 0, 1, ... edits; the points of every round are
// kept to walk back from the end. False when the bounds were passed or on cancel.
bool ShortestScript(const std::uint64_t* a, Index n, const std::uint64_t* b, Index m,
                    std::uint64_t base_a, std::uint64_t base_b, const std::atomic<bool>& cancel,
                    const EditScriptBounds& bounds, std::vector<DiffBlock>& blocks) {
    const Index maxD = Index(std::min<std::uint64_t>(std::uint64_t(n + m), bounds.MaxEdits));
    std::vector<Index> v(std::size_t(2 * maxD + 3), 0);
    const Index offset = maxD + 1;
    std::vector<std::vector<Index>> rounds; // rounds[d][k + d]: furthest x on diagonal k
    std::uint64_t steps = 0;
    for (Index d = 0; d <= maxD; ++d) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        for (Index k = -d; k <= d; k += 2) {
            const std::size_t at = std::size_t(k + offset);
            Index x = (k == -d || (k != d && v[at - 1] < v[at + 1])) ? v[at + 1] : v[at - 1] + 1;
            Index y = x - k;
            const Index start = x;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            steps += std::uint64_t(x - start) + 1;
            v[at] = x;
            if (x >= n && y >= m) {
                // Walks back round by round, each round one edit and the diagonal run before it.
                std::vector<DiffBlock> reversed;
                Index bx = n, by = m;
                for (Index e = d; e > 0; --e) {
                    const std::vector<Index>& before = rounds[std::size_t(e - 1)];
                    auto furthest = [&](Index diagonal) {
                        return before[std::size_t(diagonal + e - 1)];
                    };
                    const Index kk = bx - by;
                    const bool down = kk == -e || (kk != e && furthest(kk - 1) < furthest(kk + 1));
                    const Index prevK = down ? kk + 1 : kk - 1;
                    const Index prevX = furthest(prevK);
                    const Index prevY = prevX - prevK;
                    reversed.push_back(DiffBlock{std::uint64_t(prevX), down ? 0u : 1u,
                                                 std::uint64_t(prevY), down ? 1u : 0u});
                    bx = prevX;
                    by = prevY;
                }
                for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
                    AddEdit(blocks, base_a + it->LeftStart, base_b + it->RightStart,
                            it->LeftCount != 0);
                return true;
            }
            if (steps > bounds.MaxSteps)
                return false;
        }
        rounds.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    return false;
}

} // namespace

std::vector<DiffBlock> LineEditScript(const std::vector<std::uint64_t>& left,
                                      const std::vector<std::uint64_t>& right,
                                      const std::atomic<bool>& cancel,
                                      const EditScriptBounds& bounds) {
    std::size_t head = 0;
    while (head < left.size() && head < right.size() && left[head] == right[head])
        ++head;
    std::size_t tail = 0;
    while (tail < left.size() - head && tail < right.size() - head &&
           left[left.size() - 1 - tail] == right[right.size() - 1 - tail])
        ++tail;
    const std::size_t n = left.size() - head - tail, m = right.size() - head - tail;
    std::vector<DiffBlock> blocks;
    if (n == 0 && m == 0)
        return blocks;
    if (n > 0 && m > 0 &&
        ShortestScript(left.data() + head, Index(n), right.data() + head, Index(m), head, head,
                       cancel, bounds, blocks))
        return blocks;
    if (cancel.load())
        return {};
    // One side empty, or too far apart to search: the middle removed and added whole.
    blocks.assign(1, DiffBlock{head, n, head, m});
    return blocks;
}
