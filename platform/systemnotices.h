#pragma once

#include "platform/services.h"

#include <QObject>
#include <QTimer>

class QSystemTrayIcon;

namespace vbc {

// The system's notices: a tray message on Windows, the desktop's notifications elsewhere. Where the
// desktop has neither a tray nor a notification service, a notice shows nothing. The tray icon is there
// only while a notice may be clicked.
class SystemNotices : public QObject
{
    Q_OBJECT
public:
    explicit SystemNotices(QObject* parent = nullptr);
    ~SystemNotices() override;

    void notify(const Notice& notice);

private:
    void clear();

    QSystemTrayIcon* m_icon = nullptr;
    QTimer m_shown;
    std::function<void()> m_activated;
};

} // namespace vbc
