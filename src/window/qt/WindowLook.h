#pragma once
// What the tool's windows and boxes share in how they look and where they stand.
class QAbstractScrollArea;
class QColor;
class QWidget;

// Lets "ＭＳ Ｐゴシック" be drawn with a proportional Japanese font where it is not
// installed: VL PGothic, else IPAPGothic. Safe to call more than once.
void InstallFontStandIn();

// Moves a shown window so that its frame is centred on its screen's usable area.
void CentreOnScreen(QWidget* window);

// Makes `window` fit its screen's usable area, frame included, and centres it there;
// where it cannot be centred its title bar stays on the screen. Once the window is first
// shown, this is done again with the frame the desktop gave it.
void PlaceOnScreen(QWidget* window);

// The blank between a text box's frame and its text: thin, so that the described 65 pixel
// box holds three lines.
constexpr int kTextBoxMargin = 1;

// Makes the text box `box` draw a focus frame while it has the focus, as the single-line
// fields do, and keeps a thumb on its scroll bars however short they are.
void StyleTextBox(QAbstractScrollArea* box);

// The background of a find's matches in a text box (the current one shows as selected).
QColor FindHighlightColour();
