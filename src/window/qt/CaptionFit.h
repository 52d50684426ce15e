#pragma once
// Captions longer than the described controls (English ones): the control grows to the
// right until its whole caption shows; it never shrinks, and a caption that fits leaves
// the described place as it is.
class QWidget;

// Widens a label, button, check box or group box whose caption its width would cut.
void WidenToFitCaption(QWidget& control);
