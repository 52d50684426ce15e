// The boxes hold UTF-8 on Linux.
#include "OutputFind.h"

TextEncoding BoxTextEncoding() {
    return TextEncoding::Utf8;
}
