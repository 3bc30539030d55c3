/*
 * Sends notices to the desktop notification service on the session bus. For each notice it keeps,
 * under the number the service returns, the action to run when the notice's default or "Show"
 * action is invoked. An entry leaves the table when it is invoked or when the service reports that
 * notice closed.
 */
#include "platform/systemnotices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>

namespace vbc {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice's body invokes.
const QString kDefaultAction = QStringLiteral("default");

} // namespace

// The notices on screen, each with what a click on it does, by the service's number for it.
struct SystemNotices::State
{
    bool listening = false;
    QHash<uint, std::function<void()>> shown;
};

SystemNotices::SystemNotices(QObject* parent) : QObject(parent), m_state(std::make_unique<State>()) {}

SystemNotices::~SystemNotices() = default;

void SystemNotices::notify(const Notice& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // listening becomes true only when both signals are connected; otherwise the next notice tries
    // again.
    if (!m_state->listening) {
        m_state->listening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                         SLOT(actionInvoked(uint, QString))) &&
                             bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                                         this, SLOT(notificationClosed(uint, uint)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Notify's arguments in order: application name, 0 to replace no earlier notice, no icon,
    // summary, body, action key and label pairs, no hints, and -1 for the server's default
    // timeout.
    call << QCoreApplication::applicationName() << uint(0) << QString() << notice.title << notice.text
         << QStringList{kDefaultAction, QStringLiteral("Show")} << QVariantMap() << int(-1);
    // Asked without waiting: a desktop without the service answers with an error, which shows nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, activated = notice.activated](QDBusPendingCallWatcher* call) {
                // The reply carries the service's number for the notice; only once it is stored
                // can an invoked action be matched to its notice.
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    m_state->shown.insert(reply.value(), activated);
                call->deleteLater();
            });
}

void SystemNotices::actionInvoked(uint id, const QString& action)
{
    if (action != kDefaultAction && action != QLatin1String("Show"))
        return;
    // take() removes the entry, so a second invocation of the same notice runs nothing.
    const std::function<void()> activated = m_state->shown.take(id);
    if (activated)
        activated();
}

void SystemNotices::notificationClosed(uint id, uint)
{
    m_state->shown.remove(id);
}

} // namespace vbc
