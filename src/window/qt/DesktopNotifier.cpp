#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that takes longer than this is given up: the answer only matters for a click.
constexpr int kAnswerMilliseconds = 5000;
// Shown until the user closes it or the service's own time ends.
constexpr int kServiceTimeout = -1;
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), parent) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {}

void DesktopNotifier::Listen() {
    if (listening_ || !bus_.isConnected())
        return;
    // From any sender: the service's signals come from its unique name.
    listening_ = bus_.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(ActionInvoked(uint, QString)));
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));
}

void DesktopNotifier::Show(const QString& text) {
    if (!bus_.isConnected()) {
        emit Answered(false);
        return;
    }
    Listen();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The summary is plain text for every service (the body may be read as markup).
    call << QStringLiteral("Velbrask") << uint(0) << QStringLiteral("velbrask") << text << QString()
         << QStringList{QStringLiteral("default"), QStringLiteral("表示")} << QVariantMap()
         << kServiceTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) { TakeAnswer(finished); });
}

void DesktopNotifier::TakeAnswer(QDBusPendingCallWatcher* watcher) {
    const QDBusPendingReply<uint> reply = *watcher;
    watcher->deleteLater();
    if (reply.isError()) {
        emit Answered(false);
        return;
    }
    shown_.insert(reply.value());
    emit Answered(true);
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
    if (shown_.contains(id) && action == QStringLiteral("default"))
        emit Clicked();
}

void DesktopNotifier::NotificationClosed(uint id, uint reason) {
    static_cast<void>(reason);
    shown_.remove(id);
}
