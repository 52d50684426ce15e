#pragma once
// Where characters start and end in a box's bytes, UTF-8 or code page 932, for the rules
// that work by character (a line overwritten after a carriage return, a backspace). A
// byte that is not part of a whole character counts as a character of its own; a UTF-8
// lead byte followed by fewer continuation bytes than it announces makes one (broken)
// character with them.
#include "TextMatcher.h"

#include <cstddef>

// The length of the character that starts at data[0] (size > 0), at most `size`.
std::size_t CharacterLength(const char* data, std::size_t size, TextEncoding encoding);

// Where the character that ends just before data[end] starts (end > 0); data[0] starts
// a character.
std::size_t PreviousCharacterStart(const char* data, std::size_t end, TextEncoding encoding);

// How many bytes at the end of data[0, size) start a character that more bytes could
// complete (0 when the last character is whole); data[0] starts a character.
std::size_t IncompleteTail(const char* data, std::size_t size, TextEncoding encoding);
