#pragma once
// The status bar's panels as screen readers see them: each an object of its own, named after
// what it tells ("コマンド", "実行状態"), with its present text as its description. The text
// is read when a reader asks, so the running time's updates raise no event; the end of a
// run is announced once, as a change of the run panel's description.
#include <QString>

class QLabel;

// `panel` is named `name` for screen readers from now on.
void NamePanel(QLabel& panel, const QString& name);
// Tells screen readers that `panel`'s text is news (its description changed).
void AnnouncePanel(QLabel& panel);
