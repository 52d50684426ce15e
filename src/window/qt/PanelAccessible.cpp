/*
 * Gives the marked status-bar labels their own screen-reader interface, whose description is the
 * label's current text. NamePanel installs PanelFactory once, on its first call, and marks the
 * label with a property that the factory checks. AnnouncePanel raises a description-change event
 * so that readers read the new text.
 */
#include "PanelAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

const char* const kNamedPanel = "velbraskNamedPanel";

class PanelAccessible : public QAccessibleWidget {
  public:
    explicit PanelAccessible(QLabel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        // The description is read from the label at each request, so text changes need no event of
        // their own.
        if (kind == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
    static_cast<void>(className);
    auto* label = qobject_cast<QLabel*>(object);
    // Unmarked labels and other objects get nullptr, which leaves their interface to the next
    // factory or to Qt's default.
    if (label && label->property(kNamedPanel).toBool())
        return new PanelAccessible(label);
    return nullptr;
}

} // namespace

void NamePanel(QLabel& panel, const QString& name) {
    // Factories are asked newest first, so this one comes before the toolkit's own; it must
    // be there before the panel's interface is first made.
    static const bool installed = [] {
        QAccessible::installFactory(&PanelFactory);
        return true;
    }();
    static_cast<void>(installed);
    // The mark only counts if it is set before the panel's interface is first built.
    panel.setProperty(kNamedPanel, true);
    panel.setAccessibleName(name);
}

void AnnouncePanel(QLabel& panel) {
    QAccessibleEvent event(&panel, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}
