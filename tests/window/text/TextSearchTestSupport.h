#pragma once
// What the find's tests share: searching to the end in slices, the matches found, a
// spilled capture of a text, and code page 932 text.
#include "OutputCapture.h"
#include "OutputText.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline void SearchInSlices(TextSearch& search, std::size_t budget) {
    for (int slices = 0; !search.Done(); ++slices) {
        ASSERT_LT(slices, 10000000) << "the search does not come to an end";
        search.Continue(budget);
    }
}

inline std::vector<std::size_t> Starts(const TextSearch& search) {
    std::vector<std::size_t> starts;
    for (const TextMatch& match : search.MatchesIn(0, SIZE_MAX))
        starts.push_back(match.Start);
    return starts;
}

// Each match's start and length.
inline std::vector<std::pair<std::size_t, std::size_t>> MatchSpans(const TextSearch& search) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const TextMatch& match : search.MatchesIn(0, SIZE_MAX))
        spans.emplace_back(match.Start, match.Length);
    return spans;
}

inline std::shared_ptr<OutputCapture> CaptureOf(const std::string& text, std::size_t memoryLimit) {
    auto capture = std::make_shared<OutputCapture>(memoryLimit);
    EXPECT_TRUE(capture->Append(text.data(), text.size()));
    capture->Finish();
    return capture;
}

// The text handed over, and (for text without CR, which a capture turns into LF) in
// captures whose memory ends within the first bytes, so that matches cross from memory
// into the file.
inline std::vector<std::shared_ptr<OutputText>> ModelsOf(const std::string& text) {
    std::vector<std::shared_ptr<OutputText>> models;
    models.push_back(std::make_shared<OutputText>());
    models.back()->SetBytes(std::string(text));
    if (text.find('\r') == std::string::npos) {
        for (const std::size_t memory : {std::size_t(2), std::size_t(5)}) {
            auto capture = CaptureOf(text, memory);
            EXPECT_TRUE(capture->Spilled() || text.size() <= memory);
            models.push_back(std::make_shared<OutputText>());
            models.back()->SetCapture(capture);
        }
    }
    return models;
}

// Budgets from a byte a slice to more than a block.
inline const std::vector<std::size_t> kBudgets{0, 1, 7, 4096, TextSearch::kBlock * 4};

// Katakana "a" in code page 932 (0x83 0x41): its trail byte is the letter A.
inline const std::string kCp932A = "\x83\x41";

inline std::string Cp932Run(std::size_t characters) {
    std::string text;
    for (std::size_t n = 0; n < characters; ++n)
        text += kCp932A;
    return text;
}
