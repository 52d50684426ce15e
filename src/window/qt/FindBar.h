#pragma once
// The find bar on Qt: the strip FindBar() describes, laid over the top edge of the text box
// it serves (a sibling over the box, so that the box's own views never cover it). Its
// controls carry their names, raise their events through `raise` as the window's other
// controls do, and turn the bar's keys into clicks: Enter and F3 the next match, with
// Shift the previous one, Esc closes; Ctrl+F selects the pattern's text.
#include "WindowDescription.h"

#include <QFrame>

#include <functional>

class QAbstractScrollArea;
class QKeyEvent;
class QLabel;
class QLineEdit;

class TFindBar : public QFrame {
    Q_OBJECT

  public:
    using Raise = std::function<void(const char* control, WindowEvent event)>;
    TFindBar(Raise raise, QWidget* parent);

    // Lays the bar over the top of `box`, the box's text starting below it, and shows it;
    // nullptr hides it and gives the box it served its whole height back.
    void Serve(QAbstractScrollArea* box);
    QAbstractScrollArea* Served() const { return box_; }
    QLineEdit* Pattern() const { return pattern_; }
    // The count, or (`error`) why the pattern cannot be searched, in red.
    void SetStatus(const QString& text, bool error);
    // The room the box's text leaves at its top for the bar.
    static int Height() { return FindBar().Height; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();
    bool Key(QObject* watched, const QKeyEvent& key);

    Raise raise_;
    QAbstractScrollArea* box_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QLabel* status_ = nullptr;
};

// Where a box's text starts below its top edge (a bar over it), for the box and for any
// view laid over it.
void SetTopMargin(QAbstractScrollArea& area, int top);
