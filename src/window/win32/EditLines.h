#pragma once
// Places in a multi-line EDIT control's text (CR LF line breaks) and in the same text with
// LF line breaks, as the output text model and the window logic count them.
#include <cstddef>
#include <string>
#include <string_view>

// The LF text's offset of byte `byte` of `crLf` (a CR before an LF is not in the LF text).
std::size_t LfOffsetOf(std::string_view crLf, std::size_t byte);
// The byte of `crLf` at the LF text's offset `offset`.
std::size_t CrLfByteOf(std::string_view crLf, std::size_t offset);
// The line of `crLf` that holds the LF text's offset `offset`, without its line break, and
// the LF text's offset where it starts. False when the offset is beyond the text.
bool LfLineAround(std::string_view crLf, std::size_t offset, std::string& line,
                  std::size_t& lineStart);
