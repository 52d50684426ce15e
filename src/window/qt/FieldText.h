#pragma once
// The job's texts are bytes; the window's fields hold QString. Well-formed UTF-8 becomes
// its characters; every byte that is not part of a well-formed UTF-8 character (a name
// from another code page, say) becomes a lone low surrogate U+DC80..U+DCFF, which no
// decoded text can contain. Encoding turns those back into their bytes, so a text that
// the user did not edit, or edited elsewhere, comes back byte for byte.
#include <QString>

#include <string>

QString FieldTextFromBytes(const std::string& bytes);
std::string FieldTextToBytes(const QString& text);
