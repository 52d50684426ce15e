#pragma once
// What the tool's windows and boxes share in how they look and where they stand.
class QWidget;

// Lets "ＭＳ Ｐゴシック" be drawn with IPAPGothic (same metrics) where it is not installed.
// Safe to call more than once.
void InstallFontStandIn();

// Moves a shown window so that its frame is centred on its screen's usable area.
void CentreOnScreen(QWidget* window);
