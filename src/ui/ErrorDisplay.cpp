#include "ErrorDisplay.h"

QString ErrorDisplayText(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}
