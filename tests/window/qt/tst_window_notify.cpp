// Desktop notifications of the real window on a session bus of the test's own
// (dbus-run-session): a stand-in notification service records what the window asks and
// clicks it, which brings the window forward; with nobody owning the service's name, or no
// bus at all, nothing is shown, nothing fails and nothing waits.
#include "tst_window_support.h"

#include "DesktopNotifier.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

// The notification service's Notify, on a connection of its own; clicks are sent by hand.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    explicit StandInNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}
    bool Register() {
        return bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               bus_.registerService(kService);
    }
    void Click(uint id, const QString& action) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
        signal << id << action;
        bus_.send(signal);
    }

    QStringList Summaries;
    QStringList Actions;

  public slots:
    uint Notify(const QString& application, uint replaces, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(body);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        Summaries << application + QStringLiteral(" | ") + summary;
        Actions = actions;
        return uint(40 + Summaries.size());
    }

  private:
    QDBusConnection bus_;
};

class WindowNotifyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<EnvironmentKeeper> stateKeeper_;
    ScriptedDialogs dialogs_;

  private slots:
    void init() {
        folder_ = std::make_unique<TemporaryFolder>();
        stateKeeper_ = std::make_unique<EnvironmentKeeper>("XDG_STATE_HOME");
        RestoreEnvironment("XDG_STATE_HOME", (*folder_ / "state").c_str());
    }
    void cleanup() {
        stateKeeper_.reset();
        folder_.reset();
    }

    // Nobody owns the service's name on the bus, or there is no bus: the answer is "not
    // shown", at once, and the window goes on.
    void withoutAServiceNothingIsShownAndNothingWaits() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run under dbus-run-session");
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        if (names->activatableServiceNames().value().contains(kService))
            QSKIP("a notification service is installed: the bus would start it");
        QVERIFY(!names->isServiceRegistered(kService));
        struct Case {
            const char* what;
            QDBusConnection bus;
        };
        const Case cases[] = {
            {"nobody owns the name", QDBusConnection::sessionBus()},
            {"no bus", QDBusConnection::connectToBus(QStringLiteral("unix:path=") +
                                                         QString::fromStdString(*folder_ / "none"),
                                                     QStringLiteral("velbrask-no-bus"))},
        };
        for (const Case& c : cases) {
            DesktopNotifier notifier(c.bus, nullptr);
            QSignalSpy answered(&notifier, &DesktopNotifier::Answered);
            notifier.Show(QStringLiteral("sort: 終了コード 0（12.4 秒）"));
            QVERIFY2(answered.size() == 1 || answered.wait(10000), c.what);
            QCOMPARE(answered.size(), 1);
            QCOMPARE(answered.first().first().toBool(), false);
        }
    }

    // The window's notification reaches the service with its text and the default action;
    // clicking it brings the window forward, and a click on someone else's does nothing.
    void aClickOnTheNotificationBringsTheWindowForward() {
        QDBusConnection serviceBus = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("velbrask-stand-in"));
        if (!serviceBus.isConnected())
            QSKIP("no session bus: run under dbus-run-session");
        StandInNotifications service(serviceBus);
        QVERIFY(service.Register());

        auto window = MakeWindow(dialogs_);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window->WindowActive());

        QSignalSpy answered(&window->Notifier(), &DesktopNotifier::Answered);
        window->NotifyRunEnd("sort: 終了コード 0（12.4 秒）");
        QVERIFY(answered.wait(10000));
        QCOMPARE(answered.first().first().toBool(), true);
        QCOMPARE(service.Summaries,
                 QStringList{QStringLiteral("Velbrask | sort: 終了コード 0（12.4 秒）")});
        QCOMPARE(service.Actions.value(0), QStringLiteral("default"));

        QSignalSpy clicked(&window->Notifier(), &DesktopNotifier::Clicked);
        service.Click(99, QStringLiteral("default")); // not ours
        service.Click(41, QStringLiteral("default"));
        // The answer to a second notification comes after both clicks.
        window->NotifyRunEnd("make: 終了コード 2（10.0 秒）");
        QVERIFY(QTest::qWaitFor([&] { return answered.size() == 2; }, 10000));
        QCOMPARE(clicked.size(), 1);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        serviceBus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("velbrask-stand-in"));
    }
};

QTEST_MAIN(WindowNotifyTest)
#include "tst_window_notify.moc"
