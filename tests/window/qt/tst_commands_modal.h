#pragma once
// Answers the next modal dialog from inside its own event loop: `answer` runs once the
// dialog is up, and whatever it leaves open is then rejected, so a failed check never
// leaves a test hanging on a dialog.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

template <typename Dialog> void WhenModal(std::function<void(Dialog*)> answer, int tries = 500) {
    QTimer::singleShot(10, [answer, tries]() {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (tries > 0) {
                WhenModal<Dialog>(answer, tries - 1);
            }
            return;
        }
        QPointer<Dialog> guard(dialog);
        answer(dialog);
        if (guard != nullptr && guard->isVisible()) {
            guard->reject();
        }
    });
}
