#pragma once

#include "platform/services.h"

#include <QObject>

#include <memory>

namespace vbc {

// The system's notices: a tray message on Windows; elsewhere the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Where the desktop has none, a notice shows
// nothing. A click on the notice calls its `activated`.
class SystemNotices : public QObject
{
    Q_OBJECT
public:
    explicit SystemNotices(QObject* parent = nullptr);
    ~SystemNotices() override;

    void notify(const Notice& notice);

private slots:
    // The notification service's signals: a notice clicked, a notice gone.
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vbc
