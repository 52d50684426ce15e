/*
 * Puts a GrowingLayout on the client area, built from the design size and the main window's
 * anchors.
 */
#include "Unit1Layout.h"

#include "ContentGrowth.h"
#include "GrowingLayout.h"

void LetContentGrow(QScrollArea& clientArea) {
    new GrowingLayout(&clientArea, QSize(kDesignContentWidth, kDesignContentHeight),
                      MainWindowAnchors());
}
