/*
 * Converts the message as UTF-8 both ways through ErrorDisplayBytes.
 */
#include "ErrorDisplay.h"

#include "WindowLogic.h"

QString ErrorDisplayText(const QString& message) {
    return QString::fromUtf8(ErrorDisplayBytes(message.toStdString()));
}
