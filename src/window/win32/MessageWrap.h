#pragma once
// The line breaks of the tool's message boxes: text wrapped at a given width.
#include <functional>
#include <string>

// `text` with its lines broken so that none is wider than `maxWidth`: after a blank
// where the line has one, else between two characters (a code page 932 double-byte
// character is one). CR LF, a lone CR and a lone LF are line breaks, all written as CR
// LF; every other character is kept. `characterWidth` gives one character's width.
std::string WrapMessageText(const std::string& text, int maxWidth,
                            const std::function<int(const std::string&)>& characterWidth);
