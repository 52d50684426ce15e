#pragma once
// The edit script between two sequences of line hashes: the blocks where they differ.
#include <atomic>
#include <cstdint>
#include <vector>

// Lines [LeftStart, LeftStart + LeftCount) of the left side are replaced by lines
// [RightStart, RightStart + RightCount) of the right side; the lines between two blocks
// are equal. Line numbers count from 0.
struct DiffBlock {
    std::uint64_t LeftStart = 0, LeftCount = 0, RightStart = 0, RightCount = 0;
};

struct EditScriptBounds {
    std::uint64_t MaxEdits = 2000;        // past this many edits...
    std::uint64_t MaxSteps = 400'000'000; // ...or this many comparisons...
};                                        // ...the middle is replaced whole

// The blocks, in order, that turn `left` into `right`: the common head and tail stripped,
// the middle by the greedy O(ND) search for the fewest edits while within `bounds`.
// Empty when `cancel` was set (check it).
std::vector<DiffBlock> LineEditScript(const std::vector<std::uint64_t>& left,
                                      const std::vector<std::uint64_t>& right,
                                      const std::atomic<bool>& cancel,
                                      const EditScriptBounds& bounds = {});
