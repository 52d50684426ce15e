#pragma once
// Places in UTF-8 bytes counted in the UTF-16 units of their decoded text, decoded as
// QString::fromUtf8 decodes: a valid sequence gives one or two units, every byte that is
// not part of one gives one replacement character.
#include <cstddef>

// How many bytes the first `units` units of the text decoded from `bytes` come from. A
// place inside a surrogate pair moves to the pair's end.
std::size_t BytesForUnits(const char* bytes, std::size_t size, std::size_t units);
// How many units the first `count` bytes decode to; a place inside a sequence counts the
// whole sequence.
std::size_t UnitsForBytes(const char* bytes, std::size_t size, std::size_t count);
