#pragma once
// The tool's own message boxes: modal, centred on the screen, text wrapped at half the
// screen's width, one "OK" button that is also the default, the application title as
// caption.
#include <QString>

class QFont;
class QWidget;

// `text` as the box lays it out: each line at most `width` pixels wide in `font`,
// broken between words where it can and inside a word where it must. CR LF and a lone
// CR count as line breaks. The characters themselves are kept.
QString WrapMessageText(const QString& text, const QFont& font, int width);

// The title of the tool's boxes: the application title rule applied to the product's
// name, "Velbrask", whatever the program file is called.
QString ApplicationTitleText();

enum class MessageIcon { None, Error };

// Shows the box and waits until it is closed. `owner` (may be null) only keeps the box
// above the window; the box is centred on the screen either way.
void ShowApplicationMessage(QWidget* owner, const QString& text, MessageIcon icon);
