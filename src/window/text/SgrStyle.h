#pragma once
// "Select graphic rendition", the escape sequence ESC [ ... m that colours a terminal's
// text: its parameters applied to a style.
#include "TextStyle.h"

#include <cstddef>

// Applies the parameters of one sequence (the bytes between "ESC [" and "m": digits, ';'
// between parameters, ':' between a parameter's sub-parameters; an empty parameter is 0)
// to `style`. Unknown parameters are skipped; an extended colour (38, 48, 58) whose
// parameters cannot be told apart ends the sequence there.
void ApplySgr(const char* parameters, std::size_t size, TextStyle& style);
