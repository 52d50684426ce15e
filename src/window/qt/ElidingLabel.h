#pragma once
// A one-line label that shows as much of its text as fits and ends a cut text in "…", so
// that a cut is seen. text() stays the whole text.
#include <QLabel>

class ElidingLabel : public QLabel {
  public:
    using QLabel::QLabel;

    // The text as drawn at the label's present width.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
