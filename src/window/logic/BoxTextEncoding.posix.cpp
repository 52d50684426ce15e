// The boxes hold UTF-8 on Linux.
#include "BoxRendering.h"
#include "OutputFind.h"

TextEncoding BoxTextEncoding() {
    return TextEncoding::Utf8;
}

// A terminal's progress lines are what Linux users expect.
bool DefaultOverwriteLines() {
    return true;
}
