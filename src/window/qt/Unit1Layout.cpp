#include "Unit1Layout.h"

#include "ContentGrowth.h"
#include "GrowingLayout.h"
#include "ui_Unit1.h"

void LetContentGrow(Ui::TForm1& ui) {
    new GrowingLayout(ui.ClientArea, QSize(kDesignContentWidth, kDesignContentHeight),
                      MainWindowAnchors());
}
