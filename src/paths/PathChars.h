#pragma once
// Stepping through path texts by character. In the Windows style a code page 932
// double-byte character (lead byte and trail byte) is one character, so a trail byte of
// 0x5C is no backslash. UTF-8 needs no such care: no byte of a multi-byte character is '/'.
#include "PathRules.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pathchars {

// Bytes taken by the character at `pos`: 1, or 2 for a double-byte character, never
// reaching past the end of the text.
std::size_t CharLength(const std::string& text, std::size_t pos, PathStyle style);

// Position just after the last separator (Windows style: backslash or colon), found by
// character; 0 when there is none.
std::size_t FolderPartEnd(const std::string& text, PathStyle style);

// Whether the last character of the text is the separator.
bool EndsWithSeparator(const std::string& text, PathStyle style);

// The text cut at every separator, by character; empty pieces are kept. An empty text
// gives an empty list.
std::vector<std::string> SplitAtSeparators(const std::string& text, PathStyle style);

// The pieces from `first` on, joined by the separator.
std::string JoinFrom(const std::vector<std::string>& pieces, std::size_t first, PathStyle style);

} // namespace pathchars
