#pragma once
// Compares two byte strings of any size: a failure says how long each is and where they
// first differ, rather than printing megabytes of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

inline ::testing::AssertionResult SameBytes(const std::string& actual,
                                            const std::string& expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    const auto differ =
        std::mismatch(actual.begin(), actual.begin() + static_cast<long>(common), expected.begin());
    const std::size_t at = static_cast<std::size_t>(differ.first - actual.begin());
    if (at == common && actual.size() == expected.size())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << actual.size() << " bytes where " << expected.size() << " were expected";
    if (at < common)
        failure << "; the first difference at offset " << at << ": byte "
                << static_cast<int>(static_cast<unsigned char>(actual[at])) << " for "
                << static_cast<int>(static_cast<unsigned char>(expected[at]));
    else
        failure << "; alike up to the shorter one's end";
    return failure;
}
