// The desktop's notices on Linux, through a notification service of the test's own on a private session
// bus: what the notice says, and that a click on it calls back, once.
#include "platform/systemnotices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vbc;

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Stands in for the desktop's notification service: keeps each notice asked for.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Shown> shown;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        shown << Shown{summary, body, actions};
        return uint(shown.size()) + 40;
    }
};

} // namespace

class TestSystemNotices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noticeShownAndClicked();
    void nothingWithoutTheService();

private:
    void send(const QString& signal, const QVariantList& arguments);

    QProcess m_bus;
    QString m_address;
};

void TestSystemNotices::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("needs dbus-daemon, which is not installed: bash scripts/deps --test");
    m_bus.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY2(m_bus.waitForReadyRead(10000), "dbus-daemon is installed but did not start a bus");
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // Before the session bus is first used: the notices then use the test's own bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestSystemNotices::cleanupTestCase()
{
    m_bus.kill();
    m_bus.waitForFinished();
}

// A signal of the notification service, sent under its name.
void TestSystemNotices::send(const QString& signal, const QVariantList& arguments)
{
    QDBusConnection service = QDBusConnection(QStringLiteral("service"));
    QDBusMessage message = QDBusMessage::createSignal(kPath, kService, signal);
    message.setArguments(arguments);
    QVERIFY(service.send(message));
}

void TestSystemNotices::noticeShownAndClicked()
{
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("service"));
    NotificationService notifications;
    QVERIFY(service.registerObject(kPath, &notifications, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(kService));

    SystemNotices notices;
    QList<int> clicks{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        notices.notify({QStringLiteral("Velmora Batch Compiler"),
                        QStringLiteral("map %1 compiled in 2:03").arg(i), [&clicks, i] { ++clicks[i]; }});
    QTRY_COMPARE(notifications.shown.size(), 3);
    QCOMPARE(notifications.shown[0].summary, QStringLiteral("Velmora Batch Compiler"));
    QCOMPARE(notifications.shown[0].body, QStringLiteral("map 0 compiled in 2:03"));
    QVERIFY(notifications.shown[0].actions.contains(QStringLiteral("default")));

    // A click on the first calls its own back, once; the second, closed unclicked, never. The service's
    // signals come in the order it sends them, so once the third's click is seen, so were the others.
    send(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    send(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    send(QStringLiteral("NotificationClosed"), {uint(42), uint(2)});
    send(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("default")});
    send(QStringLiteral("ActionInvoked"), {uint(43), QStringLiteral("default")});
    QTRY_COMPARE(clicks[2], 1);
    QCOMPARE(clicks, (QList<int>{1, 0, 1}));

    service.unregisterService(kService);
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

// A desktop without a notification service shows nothing, and the program goes on: the service's
// absence is an answer that comes later, not a wait.
void TestSystemNotices::nothingWithoutTheService()
{
    SystemNotices notices;
    QElapsedTimer clock;
    clock.start();
    notices.notify({QStringLiteral("Velmora Batch Compiler"), QStringLiteral("hl_basic compiled"), [] {}});
    QVERIFY(clock.elapsed() < 1000);
    QTest::qWait(100); // the error that answers comes back and is passed over
}

QTEST_GUILESS_MAIN(TestSystemNotices)
#include "test_systemnotices.moc"
