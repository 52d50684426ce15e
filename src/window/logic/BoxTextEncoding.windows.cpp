// The boxes hold the ANSI code page on Windows: 932 where Velbrask is meant to run, UTF-8
// where the system is set to it.
#include "BoxRendering.h"
#include "OutputFind.h"

#include <windows.h>

TextEncoding BoxTextEncoding() {
    return GetACP() == CP_UTF8 ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

// Every lone CR a line break, as Windows users know their boxes.
bool DefaultOverwriteLines() {
    return false;
}
