#pragma once
// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications). Nothing here waits for the service: a desktop without one
// (no session bus, or nobody owning the name) shows nothing and nothing fails.
#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

class QDBusPendingCallWatcher;

class DesktopNotifier : public QObject {
    Q_OBJECT

  public:
    // Notifications on `bus`; the session bus when none is given.
    explicit DesktopNotifier(QObject* parent = nullptr);
    DesktopNotifier(const QDBusConnection& bus, QObject* parent);

    // Asks the service to show `text` under the title "Velbrask", with the default action
    // (a click on the notification). Returns at once.
    void Show(const QString& text);

  signals:
    // A notification of ours was clicked.
    void Clicked();
    // The service answered a Show: `shown` is false when it could not be reached or refused.
    void Answered(bool shown);

  private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

  private:
    void Listen();
    void TakeAnswer(QDBusPendingCallWatcher* watcher);

    QDBusConnection bus_;
    bool listening_ = false;
    QSet<uint> shown_; // notifications of ours still open
};
