#pragma once
// The text of the application's default error display, by the window logic's rule.
#include <QString>

// `message` with a "." appended when its last character sorts after "." (by code
// point), so a message ending in a letter or a Japanese character gets one; an empty
// message and one ending in ".", a blank, a line break or "-" are shown as they are.
QString ErrorDisplayText(const QString& message);
