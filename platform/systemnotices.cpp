/*
 * Shows each notice as a tray-icon message and keeps its click action only while a single-shot
 * timer runs, after which the action is dropped and the icon hidden.
 */
#include "platform/systemnotices.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace vbc {

namespace {

// How long a notice stays on offer: the system hides its message sooner, and the icon goes with it.
constexpr int kShownMs = 20000;

} // namespace

SystemNotices::SystemNotices(QObject* parent) : QObject(parent)
{
    m_shown.setSingleShot(true);
    m_shown.setInterval(kShownMs);
    connect(&m_shown, &QTimer::timeout, this, &SystemNotices::clear);
}

SystemNotices::~SystemNotices() = default;

void SystemNotices::notify(const Notice& notice)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    // The icon is made on the first notice and reused; a click runs the latest notice's action,
    // then clears it, so later clicks do nothing.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(QGuiApplication::windowIcon(), this);
        const auto activate = [this] {
            if (m_activated)
                m_activated();
            clear();
        };
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, activate);
        connect(m_icon, &QSystemTrayIcon::activated, this, activate);
    }
    m_activated = notice.activated;
    m_icon->setToolTip(notice.title);
    m_icon->show();
    m_icon->showMessage(notice.title, notice.text, QSystemTrayIcon::Information, kShownMs);
    // Restarting gives each new notice the full span.
    m_shown.start();
}

void SystemNotices::clear()
{
    m_activated = nullptr;
    if (m_icon)
        m_icon->hide();
}

} // namespace vbc
