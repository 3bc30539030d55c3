#include "platform/systemnotices.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vbc {

namespace {

// How long a notice stays on offer: the system hides its message sooner, and the icon goes with it.
constexpr int kShownMs = 20000;

} // namespace

// The tray icon is there only while a notice may be clicked.
struct SystemNotices::State
{
    QSystemTrayIcon* icon = nullptr;
    QTimer shown;
    std::function<void()> activated;

    void clear()
    {
        activated = nullptr;
        if (icon)
            icon->hide();
    }
};

SystemNotices::SystemNotices(QObject* parent) : QObject(parent), m_state(std::make_unique<State>())
{
    m_state->shown.setSingleShot(true);
    m_state->shown.setInterval(kShownMs);
    connect(&m_state->shown, &QTimer::timeout, this, [this] { m_state->clear(); });
}

SystemNotices::~SystemNotices() = default;

void SystemNotices::notify(const Notice& notice)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    if (!m_state->icon) {
        m_state->icon = new QSystemTrayIcon(QGuiApplication::windowIcon(), this);
        connect(m_state->icon, &QSystemTrayIcon::messageClicked, this, [this] { actionInvoked(0, {}); });
        connect(m_state->icon, &QSystemTrayIcon::activated, this, [this] { actionInvoked(0, {}); });
    }
    m_state->activated = notice.activated;
    m_state->icon->setToolTip(notice.title);
    m_state->icon->show();
    m_state->icon->showMessage(notice.title, notice.text, QSystemTrayIcon::Information, kShownMs);
    m_state->shown.start();
}

void SystemNotices::actionInvoked(uint, const QString&)
{
    const std::function<void()> activated = m_state->activated;
    m_state->clear();
    if (activated)
        activated();
}

void SystemNotices::notificationClosed(uint, uint) {}

} // namespace vbc
